#pragma once

#include "tests/support/ChildProcess.h"

#include <string>
#include <vector>

namespace bench {

// Starts a program as a process of its own on the benchmarks' display, showing real windows (the
// benchmarks themselves run Qt offscreen), with HOME set when one is given; its output is dropped. It
// ends (killed when it does not end within five seconds) through Terminate() or with the object.
testing_support::ChildProcess StartProgram(const std::vector<std::string>& command,
                                           const std::string& home = "");

// A tray (trayer) on the benchmarks' display for the rest of the run, started at the first call; answers
// whether a tray holds the tray selection.
bool TrayRunning();

}  // namespace bench
