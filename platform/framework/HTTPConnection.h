#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace framework {

// One TCP connection of a download, watched by the event loop: what a download needs of a socket and
// nothing more. Connections come from the HTTP module (platform/http, Qt's network library behind it),
// which is loaded at the first download and stays for the life of the process: the network library and
// what it loads (Kerberos, GSSAPI, the proxy libraries) would otherwise be loaded at every start of a
// program that downloads at most once.
class HTTPConnection {
 public:
  // The reports of a connection, each on the event loop. A report may destroy the connection.
  struct Events {
    std::function<void()> connected;
    std::function<void()> arrived;         // bytes are there to read
    std::function<void()> ended;           // the connection ended after it was made, whatever ended it
    std::function<void(int code)> failed;  // the connection could not be made: an HTTPSocket error code
  };

  HTTPConnection() = default;
  virtual ~HTTPConnection() = default;
  HTTPConnection(const HTTPConnection&) = delete;
  HTTPConnection& operator=(const HTTPConnection&) = delete;

  // Connects to the host (a name or a literal address) directly, never through a proxy: the request is
  // ours to the byte. What arrives is buffered up to 1 MiB until it is read.
  virtual void Open(const std::string& host, int port, Events events) = 0;
  virtual void Write(std::string_view bytes) = 0;
  // What has arrived and not been read yet.
  virtual std::string Read() = 0;
  virtual bool Pending() const = 0;
  // Ends the connection at once: no report follows.
  virtual void Abort() = 0;

  // A new connection, from the module loaded at the first call; nothing when the module cannot be loaded.
  static std::unique_ptr<HTTPConnection> Make();
};

}  // namespace framework

// The one function the HTTP module exports: a new connection, owned by the caller.
extern "C" framework::HTTPConnection* orbilux_make_http_connection();
