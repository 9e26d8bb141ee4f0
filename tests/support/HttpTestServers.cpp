/*
 * Loopback HTTP servers for tests. ScriptedServer accepts connections one at a time on its own
 * thread, stores each request's header bytes under a mutex, then passes the connection to the
 * script. Its destructor sets the shared stopping flag, which every connection loop checks, and
 * wakes the thread through a pipe. PythonHttpServer starts python3's http.server and learns its
 * port from the first line the server prints.
 */
#include "tests/support/HttpTestServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {

// Binding port 0 lets the system pick a free port, which getsockname then reads back into port; on
// failure the socket is closed before the throw.
int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

std::string ServerConnection::ReadRequest() {
  std::string request;
  char buffer[4096];
  // The 100 ms poll timeout means stopping_ is seen within about that long; a read of 0 or an
  // error means the client closed. Body bytes that arrive in the same read as the headers stay in
  // the result.
  while (request.find("\r\n\r\n") == std::string::npos && !stopping_) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  return request;
}

bool ServerConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a vanished peer give an error here instead of a SIGPIPE that would end
    // the test process.
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool ServerConnection::WaitForClientClose(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  char buffer[4096];
  while (!stopping_ && std::chrono::steady_clock::now() < end) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    // An orderly close reads as 0, and an error also counts as closed; anything the client sends
    // meanwhile is thrown away.
    if (n <= 0) return true;
  }
  return false;
}

ScriptedServer::ScriptedServer(Script script) : script_(std::move(script)) {
  listener_ = ListenOnLoopback(port_);
  // Serve polls the read end of this pipe alongside the listener, so the destructor can wake it
  // out of an endless poll.
  if (::pipe2(wake_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
  stopping_ = true;
  // stopping_ is set before the byte is written, so the woken loop sees it and exits; the byte is
  // never read.
  [[maybe_unused]] const ssize_t n = ::write(wake_[1], "x", 1);
  thread_.join();
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::string ScriptedServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

// Serve appends from its own thread, so callers get a copy taken under the lock.
std::vector<std::string> ScriptedServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Content-Length tells the client where the body ends: Answer("hi") gives "HTTP/1.0 200 OK", the
// type and "Content-Length: 2" headers, a blank line, then "hi".
std::string ScriptedServer::Answer(std::string_view body, std::string_view status) {
  return "HTTP/1.0 " + std::string(status) +
         "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
         std::string(body);
}

void ScriptedServer::Serve() {
  while (!stopping_) {
    pollfd p[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A wake byte or a failed poll goes back to the loop test, which ends it once stopping_ is
    // set.
    if (::poll(p, 2, -1) <= 0 || (p[1].revents & POLLIN)) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Counted as soon as the connection is accepted, before its request is read.
    ++connections_;
    ServerConnection connection(fd, stopping_);
    // The request is read here so that it is kept even when the script reads nothing.
    const std::string request = connection.ReadRequest();
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    // The next connection is accepted only after the script returns, so a slow script holds up
    // every later client.
    script_(connection);
    ::close(fd);
  }
}

PythonHttpServer::PythonHttpServer(const std::filesystem::path& folder) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  try {
    // Debian's python3, not whatever python3 comes first on the PATH. Port 0: the system picks a free
    // one, and the server prints it.
    server_ = ChildProcess::Start(
        {"/usr/bin/python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, "0"},
        {.standardOutput = out[1]});
  } catch (...) {
    ::close(out[0]);
    ::close(out[1]);
    throw;
  }
  ::close(out[1]);
  // The parent's copy of the write end is already closed, so the read below sees end of file if
  // python exits without printing.
  std::string line;
  char c;
  // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  const size_t at = line.find(" port ");
  if (at == std::string::npos) {
    // No " port " in the line, for example after end of file, means the server did not start.
    server_.Terminate();
    throw std::runtime_error("python3 http.server did not start: " + line);
  }
  // The 6 skips " port "; stoi stops at the first non-digit, so "41234 (http..." gives 41234.
  port_ = std::stoi(line.substr(at + 6));
}

std::string PythonHttpServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

int RefusingPort() {
  int port = 0;
  // A port the system just handed out and that nobody listens on any more.
  ::close(ListenOnLoopback(port));
  return port;
}

std::string RefusingHost() { return "127.0.0.1:" + std::to_string(RefusingPort()); }

std::string DownloadBytes(size_t size) {
  std::string bytes(size, '\0');
  // Byte 0 is 0, byte 1 is 7919 & 255 = 0xef, and i / 251 adds 1 more every 251 bytes.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 251) & 0xff);
  return bytes;
}

}  // namespace testing_support
