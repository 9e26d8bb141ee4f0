/*
 * Carries a download's bytes over a Qt TCP socket behind the framework's connection interface.
 * Open keeps the caller's event functions, wires the socket's signals to them, then starts
 * connecting; Write, Read and Pending act on the socket directly. The connected_ flag, set at the
 * connected signal, decides whether a later socket error is reported as an end or as a failure
 * with a framework code.
 */
#include "platform/http/QtHTTPConnection.h"

#include "platform/framework/HTTPSocket.h"

#include <QNetworkProxy>
#include <QString>

#include <utility>

namespace http {
namespace {

// Translates Qt's socket errors into the framework's codes; every error not listed becomes
// kConnectionFailed.
int CodeOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return framework::HTTPSocket::kConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
      return framework::HTTPSocket::kHostNotFound;
    case QAbstractSocket::NetworkError:
      return framework::HTTPSocket::kUnreachable;
    case QAbstractSocket::SocketTimeoutError:
      return framework::HTTPSocket::kTimedOut;
    default:
      return framework::HTTPSocket::kConnectionFailed;
  }
}

}  // namespace

// Signals are cut first so that aborting calls no report into a connection that is going away.
void QtHTTPConnection::LaterDelete::operator()(QTcpSocket* socket) const {
  socket->disconnect();
  socket->abort();
  socket->deleteLater();
}

QtHTTPConnection::QtHTTPConnection() : socket_(new QTcpSocket) {
  socket_->setProxy(QNetworkProxy::NoProxy);
  // Bounded buffering: the download writes out what arrived at each arrival, never holds it whole.
  socket_->setReadBufferSize(1024 * 1024);
}

QtHTTPConnection::~QtHTTPConnection() = default;

void QtHTTPConnection::Open(const std::string& host, int port, Events events) {
  events_ = std::move(events);
  // Each report is called from a copy: it may destroy this connection, and its own function with it.
  QObject::connect(socket_.get(), &QTcpSocket::connected, [this] {
    connected_ = true;
    const auto report = events_.connected;
    report();
  });
  QObject::connect(socket_.get(), &QTcpSocket::readyRead, [this] {
    const auto report = events_.arrived;
    report();
  });
  QObject::connect(socket_.get(), &QTcpSocket::disconnected, [this] {
    const auto report = events_.ended;
    report();
  });
  // A single error signal can mean a failed connect or a dropped link, so connected_ picks the
  // report.
  QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError error) {
    // Once connected, any end of the connection is its end, a reset included.
    if (connected_) {
      const auto report = events_.ended;
      report();
    } else {
      const auto report = events_.failed;
      report(CodeOf(error));
    }
  });
  socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void QtHTTPConnection::Write(std::string_view bytes) {
  socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string QtHTTPConnection::Read() {
  const QByteArray data = socket_->readAll();
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}

// True while received bytes wait unread in the socket's buffer.
bool QtHTTPConnection::Pending() const { return socket_->bytesAvailable() > 0; }

// The socket stays; with its signals cut, no report follows the abort.
void QtHTTPConnection::Abort() {
  socket_->disconnect();
  socket_->abort();
}

}  // namespace http

extern "C" framework::HTTPConnection* orbilux_make_http_connection() { return new http::QtHTTPConnection; }
