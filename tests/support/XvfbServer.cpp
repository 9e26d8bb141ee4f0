/*
 * Starts Xvfb with -displayfd on the write end of a pipe, reads the display number it writes once
 * it is ready, and points DISPLAY at it; the destructor terminates the server and puts back the
 * DISPLAY there was before, or removes it.
 */
#include "tests/support/XvfbServer.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testing_support {

XvfbServer::XvfbServer(int width, int height, int depth) {
  int fds[2];
  // O_CLOEXEC keeps both ends out of any other child; Xvfb gets the write end only because it is
  // listed in inherit.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  try {
    server_ = ChildProcess::Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset"},
                                  {.keepStandardError = true, .inherit = {fds[1]}});
  } catch (...) {
    // A failed start would otherwise leak both ends of the pipe.
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // Without closing the parent's copy of the write end, read could never see end of file if Xvfb
  // exited early, and the loop would wait out the timeout.
  close(fds[1]);
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd pfd{fds[0], POLLIN, 0};
  // Each byte is waited for up to 20 seconds; a timeout, an error, end of file or the newline ends
  // the number, and an empty number means Xvfb never got ready.
  while (poll(&pfd, 1, 20000) > 0) {
    char c;
    const ssize_t n = read(fds[0], &c, 1);
    if (n <= 0 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    server_.Kill();
    throw std::runtime_error("Xvfb did not start");
  }
  display_ = ":" + number;
  if (const char* old = std::getenv("DISPLAY")) hadDisplay_ = true, oldDisplay_ = old;
  setenv("DISPLAY", display_.c_str(), 1);
}

void XvfbServer::Kill() { server_.Kill(); }

XvfbServer::~XvfbServer() {
  server_.Terminate();
  if (hadDisplay_)
    setenv("DISPLAY", oldDisplay_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace testing_support
