#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace framework {

// SIGTERM (what a session sends at logout), SIGINT and SIGHUP, turned into a call on the event loop.
// A signal handler may do almost nothing safely, and nothing of Qt's: it only writes the signal's number
// into a pipe whose other end the event loop watches, and the call runs there, as any event does.
// A signal that arrives while no event loop runs waits in the pipe for the next one. While one of these
// lives it owns the three signals; the dispositions it found come back when it goes. A signal the
// process was started with ignored (nohup, a job in the background of a script) stays ignored.
class QuitSignals {
 public:
  explicit QuitSignals(std::function<void(int signal)> received);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  void Drain();

  std::function<void(int)> received_;
  int readEnd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace framework
