#pragma once

#include "platform/framework/HTTPConnection.h"

#include <QTcpSocket>

#include <memory>

namespace http {

// A download's connection on Qt's TCP socket.
class QtHTTPConnection : public framework::HTTPConnection {
 public:
  QtHTTPConnection();
  ~QtHTTPConnection() override;

  void Open(const std::string& host, int port, Events events) override;
  void Write(std::string_view bytes) override;
  std::string Read() override;
  bool Pending() const override;
  void Abort() override;

 private:
  // A socket is never deleted inside one of its own signals: a report may be what ends the connection.
  struct LaterDelete {
    void operator()(QTcpSocket* socket) const;
  };

  std::unique_ptr<QTcpSocket, LaterDelete> socket_;
  Events events_;
  bool connected_ = false;
};

}  // namespace http
