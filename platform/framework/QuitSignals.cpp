#include "platform/framework/QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace framework {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler; -1 while no QuitSignals lives.
volatile sig_atomic_t writeEnd = -1;

struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)];

extern "C" void OnSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds a quit the loop has not read: dropping this one loses nothing.
  if (writeEnd >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(writeEnd, &number, 1);
  }
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void(int signal)> received) : received_(std::move(received)) {
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot make the signal pipe");
  readEnd_ = ends[0];
  writeEnd = ends[1];
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });

  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls go on: the program's reads and waits need not expect EINTR from these.
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kSignals.size(); ++i) {
    installed[i] = false;
    if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN) continue;
    installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
  // Signals blocked by whoever started the program would never reach the handler.
  sigset_t ours;
  sigemptyset(&ours);
  for (int signal : kSignals) sigaddset(&ours, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &ours, nullptr);
}

QuitSignals::~QuitSignals() {
  for (size_t i = 0; i < kSignals.size(); ++i)
    if (installed[i]) ::sigaction(kSignals[i], &previous[i], nullptr);
  notifier_.reset();
  const int end = writeEnd;
  writeEnd = -1;
  ::close(end);
  ::close(readEnd_);
}

void QuitSignals::Drain() {
  // Every signal that came meanwhile is read; the call is made once, for the first.
  unsigned char numbers[64];
  int first = 0;
  ssize_t got;
  while ((got = ::read(readEnd_, numbers, sizeof numbers)) > 0)
    if (first == 0) first = numbers[0];
  if (first != 0 && received_) received_(first);
}

}  // namespace framework
