#pragma once

#include "tests/support/ChildProcess.h"

#include <string>

namespace testing_support {

// A private Xvfb for the length of a test: it picks a free display number itself (-displayfd), and
// DISPLAY points at it while the object lives. -noreset keeps the server up when the last client goes.
class XvfbServer {
 public:
  explicit XvfbServer(int width = 1280, int height = 800, int depth = 24);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& Display() const { return display_; }  // ":N"
  // Ends the server at once (SIGKILL), as a crash would; DISPLAY still names it.
  void Kill();

 private:
  ChildProcess server_;
  std::string display_;
  std::string oldDisplay_;
  bool hadDisplay_ = false;
};

}  // namespace testing_support
