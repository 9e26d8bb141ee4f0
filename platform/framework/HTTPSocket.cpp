#include "platform/framework/HTTPSocket.h"

#include "platform/framework/Application.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/HTTPMessage.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace framework {
namespace {

int CodeOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return HTTPSocket::kConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
      return HTTPSocket::kHostNotFound;
    case QAbstractSocket::NetworkError:
      return HTTPSocket::kUnreachable;
    case QAbstractSocket::SocketTimeoutError:
      return HTTPSocket::kTimedOut;
    default:
      return HTTPSocket::kConnectionFailed;
  }
}

// The request is ours to the byte: no proxy may rewrite it.
void MakeDirect(QTcpSocket& socket) { socket.setProxy(QNetworkProxy::NoProxy); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A socket is never deleted inside one of its own signals: its slots may be what ends the transfer.
struct LaterDelete {
  void operator()(QTcpSocket* socket) const {
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
  }
};

}  // namespace

// One asynchronous download. It may be destroyed by the events it raises (through Close, a new Get or
// the end of its socket), so every handler checks that it is still alive after raising one and then
// touches nothing.
class HTTPSocket::Transfer {
 public:
  Transfer(HTTPSocket& owner, String url, Ref<FolderItem> file)
      : owner_(owner), url_(std::move(url)), file_(std::move(file)), socket_(new QTcpSocket) {
    MakeDirect(*socket_);
    // Bounded buffering: what arrives is written out at each arrival, never held whole.
    socket_->setReadBufferSize(1024 * 1024);
  }

  ~Transfer() {
    *alive_ = false;
    CloseFile();
  }

  void Start() {
    const HTTPAddress address = ParseHTTPAddress(url_);
    fd_ = file_ && !file_->Path().empty()
              ? ::open(file_->Path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
              : -1;
    if (fd_ < 0) return FailLater(kFileError);
    if (!address.valid) return FailLater(kBadAddress);
    request_ = HTTPRequest(address);
    QObject::connect(socket_.get(), &QTcpSocket::connected, [this] {
      connected_ = true;
      socket_->write(request_.data(), static_cast<qint64>(request_.size()));
    });
    QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] { OnArrival(); });
    QObject::connect(socket_.get(), &QTcpSocket::disconnected, [this] { Finish(); });
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
      // Once connected, any end of the connection is the end of the transfer, an early one included.
      if (connected_)
        Finish();
      else
        Fail(CodeOf(error));
    });
    socket_->connectToHost(QString::fromStdString(address.host), address.port);
  }

 private:
  void OnArrival() {
    if (done_) return;
    const QByteArray data = socket_->readAll();
    const std::string_view body =
        reader_.Take(std::string_view(data.constData(), static_cast<size_t>(data.size())));
    if (!body.empty()) {
      if (!WriteAll(fd_, body)) return Fail(kFileError);
      std::weak_ptr<bool> alive = alive_;
      const int64_t total = std::max<int64_t>(0, reader_.ContentLength());
      Raise([&](HTTPSocket& s) { s.Event_ReceiveProgress(reader_.BodyBytes(), total, String(body)); });
      if (alive.expired() || !*alive.lock()) return;
    }
    if (reader_.Complete()) Finish();
  }

  void Finish() {
    if (done_) return;
    // What the socket still holds belongs to the answer.
    if (socket_->bytesAvailable() > 0 && !reader_.Complete()) {
      const QByteArray data = socket_->readAll();
      const std::string_view body =
          reader_.Take(std::string_view(data.constData(), static_cast<size_t>(data.size())));
      if (!body.empty() && !WriteAll(fd_, body)) return Fail(kFileError);
    }
    done_ = true;
    socket_->abort();
    if (!CloseFile()) return Fail(kFileError);
    // Copies: the handler may end this transfer while it still reads its arguments.
    const int status = reader_.Status();
    const String headers = reader_.Headers();
    const String url = url_;
    const Ref<FolderItem> file = file_;
    Raise([&](HTTPSocket& s) { s.Event_DownloadComplete(url, status, headers, file); });
  }

  void Fail(int code) {
    done_ = true;
    socket_->abort();
    CloseFile();
    owner_.errorCode_ = code;
    Raise([&](HTTPSocket& s) { s.Event_Error(code); });
  }

  // Even a failure known at once arrives as an event on the loop, after Get has returned.
  void FailLater(int code) {
    QTimer::singleShot(0, socket_.get(), [this, code] { Fail(code); });
  }

  template <class F>
  void Raise(F&& event) {
    std::shared_ptr<HTTPSocket> keep = owner_.weak_from_this().lock();
    HTTPSocket& owner = owner_;
    RaiseEvent([&] { event(owner); });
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
  std::unique_ptr<QTcpSocket, LaterDelete> socket_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  String request_;
  HTTPAnswerReader reader_;
  int fd_ = -1;
  bool connected_ = false;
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
  const int silence = std::max(0, timeoutSeconds) * 1000;
  QElapsedTimer clock;
  clock.start();
  // The silence allowed before the next step, never beyond the fetch's whole allowance.
  auto allowance = [&] {
    return static_cast<int>(std::clamp<qint64>(kMaxFetchSeconds * 1000LL - clock.elapsed(), 0, silence));
  };

  // The name is looked up here, in this thread: a connection by name would start Qt's lookup threads,
  // which a fetch that never serves the event loop would leave behind.
  QList<QHostAddress> candidates;
  if (QHostAddress literal; literal.setAddress(QString::fromStdString(address.host))) {
    candidates.push_back(literal);
  } else {
    const QHostInfo info = QHostInfo::fromName(QString::fromStdString(address.host));
    candidates = info.addresses();
    if (info.error() != QHostInfo::NoError || candidates.isEmpty()) {
      errorCode_ = kHostNotFound;
      return "";
    }
  }
  QTcpSocket socket;
  MakeDirect(socket);
  bool connected = false;
  for (const QHostAddress& candidate : candidates) {
    socket.connectToHost(candidate, address.port);
    if (socket.waitForConnected(allowance())) {
      connected = true;
      break;
    }
    errorCode_ = socket.error() == QAbstractSocket::SocketTimeoutError ||
                         socket.state() != QAbstractSocket::UnconnectedState
                     ? kTimedOut
                     : CodeOf(socket.error());
    socket.abort();
  }
  if (!connected) return "";
  errorCode_ = 0;
  const String request = HTTPRequest(address);
  socket.write(request.data(), static_cast<qint64>(request.size()));

  String body;
  HTTPAnswerReader reader;
  auto take = [&] {
    const QByteArray data = socket.readAll();
    const std::string_view part =
        reader.Take(std::string_view(data.constData(), static_cast<size_t>(data.size())));
    body.append(part.substr(
        0, static_cast<size_t>(std::max<int64_t>(0, kMaxPageBytes - static_cast<int64_t>(body.size())))));
  };
  while (!reader.Complete() && static_cast<int64_t>(body.size()) < kMaxPageBytes) {
    if (socket.bytesToWrite() > 0 ? socket.waitForBytesWritten(allowance())
                                  : socket.waitForReadyRead(allowance())) {
      take();
      continue;
    }
    // Whatever was still buffered when the server ended the connection is the end of the answer.
    take();
    if (socket.state() == QAbstractSocket::ConnectedState)
      errorCode_ = kTimedOut;
    else if (socket.error() != QAbstractSocket::RemoteHostClosedError)
      errorCode_ = CodeOf(socket.error());
    break;
  }
  socket.abort();
  return body;
}

void HTTPSocket::Get(const String& url, const Ref<FolderItem>& file) {
  transfer_.reset();
  errorCode_ = 0;
  transfer_ = std::make_unique<Transfer>(*this, url, file);
  transfer_->Start();
}

void HTTPSocket::Close() { transfer_.reset(); }

void HTTPSocket::Event_ReceiveProgress(int64_t, int64_t, const String&) {}
void HTTPSocket::Event_Error(int) {}
void HTTPSocket::Event_DownloadComplete(const String&, int, const String&, const Ref<FolderItem>&) {}

}  // namespace framework
