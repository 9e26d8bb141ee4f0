#pragma once

#include <string>

namespace bench {

// Processor time, user and system together, in seconds.
// This process's or this thread's: who is RUSAGE_SELF or RUSAGE_THREAD.
double CpuSeconds(int who);
// Another process's so far, all its threads; -1 unknown.
double ProcessCpuSeconds(const std::string& pid);
// The X server's so far, from its process (scripts/bench gives its id); -1 unknown.
double ServerCpuSeconds();

}  // namespace bench
