#pragma once

#include "tests/support/ChildProcess.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

// One connection to the scripted server, as its script sees it.
class ServerConnection {
 public:
  ServerConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
  // Reads up to the end of the request's header block; answers what was read.
  std::string ReadRequest();
  // False once the client has gone.
  bool Send(std::string_view bytes);
  // Waits until the client closes the connection or the server stops, or the time passes; answers
  // whether the client closed it.
  bool WaitForClientClose(std::chrono::milliseconds limit = std::chrono::hours(1));
  bool Stopping() const { return stopping_; }

 private:
  int fd_;
  const std::atomic<bool>& stopping_;
};

// An HTTP server on 127.0.0.1 that does what its script says with each connection, one after another,
// on a thread of its own: for what an ordinary server will not do (stay silent, trickle, cut short,
// send garbage). It keeps the request bytes of every connection.
class ScriptedServer {
 public:
  using Script = std::function<void(ServerConnection&)>;
  explicit ScriptedServer(Script script);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int Port() const { return port_; }
  // "127.0.0.1:port"
  std::string Host() const;
  std::vector<std::string> Requests() const;
  int Connections() const { return connections_; }

  // Ready-made answers.
  static std::string Answer(std::string_view body, std::string_view status = "200 OK");

 private:
  void Serve();

  Script script_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// Python's own http.server (HTTP/1.0) serving a folder on 127.0.0.1, started from Debian's python3.
class PythonHttpServer {
 public:
  explicit PythonHttpServer(const std::filesystem::path& folder);

  int Port() const { return port_; }
  std::string Host() const;

 private:
  ChildProcess server_;
  int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on: connections to it are refused.
int RefusingPort();
// "127.0.0.1:port" of such a port.
std::string RefusingHost();

// Bytes to download in which a chunk that is lost, repeated or out of place shows: they repeat only
// every 32128 bytes, never at the size of a buffer or a read.
std::string DownloadBytes(size_t size);

}  // namespace testing_support
