#include "platform/framework/HTTPSocket.h"

#include "platform/framework/Application.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/HTTPConnection.h"
#include "platform/framework/HTTPMessage.h"

#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace framework {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The synchronous fetch runs on a plain non-blocking socket and poll(). It never serves the event loop,
// so a connection of the HTTP module would bring it nothing but the module's loading, and setting one
// up and taking it down costs more than fetching a small page.

// The waits of one synchronous fetch: each ends after the silence allowed since the last sign of life
// (a change of the connection's state, an arrival), and none goes beyond the fetch's whole allowance.
// Both allowances count the runtime's fetch seconds.
class FetchClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FetchClock(int silenceSeconds)
      : silence_(RuntimeFetchSecond() * std::max(0, silenceSeconds)),
        end_(Clock::now() + RuntimeFetchSecond() * HTTPSocket::kMaxFetchSeconds),
        silenceEnd_(Clock::now() + silence_) {}

  void Restart() { silenceEnd_ = Clock::now() + silence_; }
  bool Over() const { return Clock::now() >= end_; }
  // When the wait now under way ends at the latest.
  Clock::time_point Deadline() const { return std::min(silenceEnd_, end_); }

  // Waits until the socket is ready for the events; false when the time is up first.
  bool WaitFor(int fd, short events) const {
    for (;;) {
      const auto left = Deadline() - Clock::now();
      const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(left, Clock::duration::zero()));
      pollfd p{fd, events, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(ms.count()));
      if (ready >= 0) return ready > 0;
      // Any failure but an interruption is the socket's to report, in the call that follows.
      if (errno != EINTR) return true;
    }
  }

 private:
  Clock::duration silence_;
  Clock::time_point end_;
  Clock::time_point silenceEnd_;
};

struct SocketFd {
  SocketFd() = default;
  SocketFd(const SocketFd&) = delete;
  SocketFd& operator=(const SocketFd&) = delete;
  ~SocketFd() { Reset(); }
  explicit operator bool() const { return fd >= 0; }
  void Reset(int other = -1) {
    if (fd >= 0) ::close(fd);
    fd = other;
  }
  int fd = -1;
};

struct FreeAddresses {
  void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, FreeAddresses>;

int CodeOfErrno(int error) {
  switch (error) {
    case ECONNREFUSED:
      return HTTPSocket::kConnectionRefused;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENETDOWN:
    case EHOSTDOWN:
      return HTTPSocket::kUnreachable;
    case ETIMEDOUT:
      return HTTPSocket::kTimedOut;
    default:
      return HTTPSocket::kConnectionFailed;
  }
}

// The addresses of a name, in the resolver's order; none when the host is not found. Names outside ASCII
// are looked up in their ASCII form, as every resolver expects them.
AddressList ResolveName(const std::string& host, const std::string& port) {
  const QByteArray name = QUrl::toAce(QString::fromStdString(host));
  if (name.isEmpty()) return nullptr;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
  addrinfo* list = nullptr;
  int result = ::getaddrinfo(name.constData(), port.c_str(), &hints, &list);
  if (result == EAI_BADFLAGS) {
    hints.ai_flags = AI_NUMERICSERV;
    result = ::getaddrinfo(name.constData(), port.c_str(), &hints, &list);
  }
  return AddressList(result == 0 ? list : nullptr);
}

// A name is looked up on a thread of its own, so that the fetch's silence allowance bounds the lookup
// like every other wait: a name server that never answers would otherwise hold the fetch, and the event
// loop with it, for the resolver's own time-outs (tens of seconds with several servers). A lookup the
// fetch has given up on finishes on its thread and frees what it found; it touches nothing else. (Qt's
// lookup threads cannot be used: they would outlive a fetch that never serves the event loop.)
class NameLookup {
 public:
  NameLookup(const std::string& host, const std::string& port) {
    try {
      std::thread([state = state_, host, port] {
        AddressList found = ResolveName(host, port);
        const std::lock_guard lock(state->mutex);
        state->found = std::move(found);
        state->finished = true;
        state->done.notify_all();
      }).detach();
    } catch (const std::system_error&) {
      // No thread to be had: the lookup runs here, bounded only by the resolver.
      state_->found = ResolveName(host, port);
      state_->finished = true;
    }
  }

  // The addresses, none when the host is not found; nothing when the deadline comes first.
  std::optional<AddressList> WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(state_->mutex);
    if (!state_->done.wait_until(lock, deadline, [&] { return state_->finished; })) return std::nullopt;
    return std::move(state_->found);
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    AddressList found;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The addresses to try, in the resolver's order; none when the host is not found; nothing when the
// lookup was silent for the time allowed. A literal address needs no lookup.
std::optional<AddressList> LookUp(const HTTPAddress& address, const FetchClock& clock) {
  const std::string port = std::to_string(address.port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* list = nullptr;
  if (::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &list) == 0) return AddressList(list);
  return NameLookup(address.host, port).WaitUntil(clock.Deadline());
}

// Connects to one address; answers 0 with the socket in connected, or the error code.
int Connect(const addrinfo& candidate, const FetchClock& clock, SocketFd& connected) {
  SocketFd socket;
  socket.Reset(::socket(candidate.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!socket) return CodeOfErrno(errno);
  int error = ::connect(socket.fd, candidate.ai_addr, candidate.ai_addrlen) == 0 ? 0 : errno;
  if (error == EINPROGRESS || error == EINTR) {
    if (!clock.WaitFor(socket.fd, POLLOUT)) return HTTPSocket::kTimedOut;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  }
  if (error != 0) return CodeOfErrno(error);
  connected.Reset(std::exchange(socket.fd, -1));
  return 0;
}

// Sends the whole request; answers 0, or the error code. A server that ends the connection before
// taking the whole request still has its say: what it sent is read as the answer.
int SendAll(int fd, std::string_view bytes, FetchClock& clock) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      clock.Restart();
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!clock.WaitFor(fd, POLLOUT)) return HTTPSocket::kTimedOut;
    } else {
      return n < 0 && errno != EPIPE && errno != ECONNRESET ? CodeOfErrno(errno) : 0;
    }
  }
  return 0;
}

}  // namespace

// One asynchronous download. It may be destroyed by the events it raises (through Close, a new Get or
// the end of its socket), so every handler checks that it is still alive after raising one and then
// touches nothing. Until its last event it holds its socket, so that a download nobody else holds runs
// to its end instead of stopping without a word. Its connection comes from the HTTP module, loaded only
// when a download gets as far as connecting.
class HTTPSocket::Transfer {
 public:
  Transfer(HTTPSocket& owner, String url, Ref<FolderItem> file)
      : owner_(owner), url_(std::move(url)), file_(std::move(file)) {}

  ~Transfer() {
    *alive_ = false;
    CloseFile();
  }

  void Start() {
    keepOwner_ = owner_.weak_from_this().lock();
    const HTTPAddress address = ParseHTTPAddress(url_);
    // Opened, not emptied: a file that is there keeps what it holds until the archive starts to arrive.
    fd_ = file_ && !file_->Path().empty()
              ? ::open(file_->Path().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666)
              : -1;
    if (fd_ < 0) return FailLater(kFileError);
    if (!address.valid) return FailLater(kBadAddress);
    request_ = HTTPRequest(address);
    connection_ = HTTPConnection::Make();
    if (!connection_) return FailLater(kConnectionFailed);
    connection_->Open(
        address.host, address.port,
        {.connected = [this] { connection_->Write(request_); },
         .arrived = [this] { OnArrival(); },
         // Any end of the connection ends the answer, and the answer tells whether it was whole.
         .ended = [this] { OnEnd(); },
         .failed = [this](int code) { Fail(code); }});
  }

 private:
  void OnArrival() {
    if (done_ || !Take(connection_->Read())) return;
    if (reader_.Complete()) OnEnd();
  }

  // Reads what arrived; false when the transfer has ended, by a failure or through a handler.
  bool Take(const std::string& data) {
    const std::string_view body = reader_.Take(data);
    if (!reader_.HeadersDone()) {
      if (!reader_.Complete()) return true;
      Fail(kNotTheFile);
      return false;
    }
    // Nothing but the file itself is written: no error page, no redirect's body.
    if (reader_.Status() != 200) {
      Fail(kNotTheFile);
      return false;
    }
    if (body.empty()) return true;
    if (!StartFile() || !WriteAll(fd_, body)) {
      Fail(kFileError);
      return false;
    }
    std::weak_ptr<bool> alive = alive_;
    const int64_t total = std::max<int64_t>(0, reader_.ContentLength());
    Raise([&](HTTPSocket& s) { s.Event_ReceiveProgress(reader_.BodyBytes(), total, String(body)); });
    return !alive.expired() && *alive.lock();
  }

  // The connection ended, or the whole answer is there.
  void OnEnd() {
    if (done_) return;
    // What the socket still holds belongs to the answer.
    if (connection_->Pending() && !reader_.Complete() && !Take(connection_->Read())) return;
    if (!reader_.HeadersDone() || reader_.BodyBytes() < reader_.ContentLength()) return Fail(kCutShort);
    done_ = true;
    connection_->Abort();
    // An empty archive replaces the file as well.
    if (!StartFile() || !CloseFile()) return Fail(kFileError);
    // Copies: the handler may end this transfer while it still reads its arguments.
    const int status = reader_.Status();
    const String headers = reader_.Headers();
    const String url = url_;
    const Ref<FolderItem> file = file_;
    RaiseLast([&](HTTPSocket& s) { s.Event_DownloadComplete(url, status, headers, file); });
  }

  void Fail(int code) {
    done_ = true;
    if (connection_) connection_->Abort();
    CloseFile();
    owner_.errorCode_ = code;
    RaiseLast([&](HTTPSocket& s) { s.Event_Error(code); });
  }

  // Even a failure known at once arrives as an event on the loop, after Get has returned, and only while
  // this transfer still exists: a Close, another Get or the socket's end in between leaves it unsaid.
  void FailLater(int code) {
    QTimer::singleShot(0, [alive = std::weak_ptr<bool>(alive_), this, code] {
      if (!alive.expired() && *alive.lock()) Fail(code);
    });
  }

  // The archive starts: only now does the file lose what it held.
  bool StartFile() {
    if (started_) return true;
    started_ = true;
    return fd_ >= 0 && ::ftruncate(fd_, 0) == 0;
  }

  template <class F>
  void Raise(F&& event) {
    std::shared_ptr<HTTPSocket> keep = owner_.weak_from_this().lock();
    HTTPSocket& owner = owner_;
    RaiseEvent([&] { event(owner); });
  }

  // The transfer's last event: after it, the transfer no longer holds its socket, which may end it.
  template <class F>
  void RaiseLast(F&& event) {
    const std::shared_ptr<HTTPSocket> keep = std::move(keepOwner_);
    Raise(std::forward<F>(event));
  }

  bool CloseFile() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

  HTTPSocket& owner_;
  String url_;
  Ref<FolderItem> file_;
  std::unique_ptr<HTTPConnection> connection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<HTTPSocket> keepOwner_;
  String request_;
  HTTPAnswerReader reader_;
  int fd_ = -1;
  bool started_ = false;
  bool done_ = false;
};

HTTPSocket::HTTPSocket() = default;
HTTPSocket::~HTTPSocket() = default;

String HTTPSocket::Get(const String& url, int timeoutSeconds) {
  errorCode_ = 0;
  const HTTPAddress address = ParseHTTPAddress(url);
  if (!address.valid) {
    errorCode_ = kBadAddress;
    return "";
  }
  FetchClock clock(timeoutSeconds);
  const std::optional<AddressList> found = LookUp(address, clock);
  if (!found) {
    errorCode_ = kTimedOut;
    return "";
  }
  const AddressList& candidates = *found;
  if (!candidates) {
    errorCode_ = kHostNotFound;
    return "";
  }
  SocketFd socket;
  for (const addrinfo* candidate = candidates.get(); candidate && !socket; candidate = candidate->ai_next) {
    clock.Restart();
    errorCode_ = Connect(*candidate, clock, socket);
  }
  if (!socket) return "";

  clock.Restart();
  if (const int code = SendAll(socket.fd, HTTPRequest(address), clock); code != 0) {
    errorCode_ = code;
    return "";
  }

  String body;
  HTTPAnswerReader reader;
  std::array<char, 64 * 1024> buffer;
  while (!reader.Complete() && static_cast<int64_t>(body.size()) < kMaxPageBytes) {
    if (clock.Over()) {
      errorCode_ = kTimedOut;
      break;
    }
    const ssize_t n = ::recv(socket.fd, buffer.data(), buffer.size(), 0);
    if (n > 0) {
      clock.Restart();
      const std::string_view part = reader.Take(std::string_view(buffer.data(), static_cast<size_t>(n)));
      body.append(part.substr(0, static_cast<size_t>(kMaxPageBytes - static_cast<int64_t>(body.size()))));
      continue;
    }
    // The server ending the connection, a reset included, ends the answer with what had arrived.
    if (n == 0 || errno == ECONNRESET) break;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      errorCode_ = CodeOfErrno(errno);
      break;
    }
    if (!clock.WaitFor(socket.fd, POLLIN)) {
      errorCode_ = kTimedOut;
      break;
    }
  }
  return body;
}

// The transfer that ends may hold the last reference to this socket: it goes only when the call is over.
void HTTPSocket::Get(const String& url, const Ref<FolderItem>& file) {
  const std::shared_ptr<HTTPSocket> keep = weak_from_this().lock();
  transfer_.reset();
  errorCode_ = 0;
  transfer_ = std::make_unique<Transfer>(*this, url, file);
  transfer_->Start();
}

void HTTPSocket::Close() {
  const std::shared_ptr<HTTPSocket> keep = weak_from_this().lock();
  transfer_.reset();
}

void HTTPSocket::Event_ReceiveProgress(int64_t, int64_t, const String&) {}
void HTTPSocket::Event_Error(int) {}
void HTTPSocket::Event_DownloadComplete(const String&, int, const String&, const Ref<FolderItem>&) {}

}  // namespace framework
