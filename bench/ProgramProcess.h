#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace bench {

// Starts a program as a process of its own on the benchmarks' display, showing real windows (the
// benchmarks themselves run Qt offscreen), with HOME set when one is given; its output is dropped.
pid_t StartProgram(const std::vector<std::string>& command, const std::string& home = "");
// Asks it to end and waits for it; killed when it does not end within five seconds.
void EndProgram(pid_t pid);

// A tray (trayer) on the benchmarks' display for the rest of the run, started at the first call; answers
// whether a tray holds the tray selection.
bool TrayRunning();

}  // namespace bench
