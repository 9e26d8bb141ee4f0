// Start-up of the real program to its control panel on the screen, and its memory then, each against a
// bare Qt Widgets program that shows one empty window of the panel's size. Both are started as processes
// on the benchmarks' X server, with a tray running (the program needs one for its status item).
#include "bench/ProgramProcess.h"
#include "tests/support/XUser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Waits for a window of the width to be mapped on the root, watched since before the start; false after
// ten seconds.
bool WaitForMapped(testing_support::XUser& watch, int width) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& window : watch.MappedSinceLastLook())
      if (window.width == width) return true;
    usleep(200);
  }
  return false;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// One start: a fresh HOME (a first start, the default settings), the program launched, timed until its
// window is mapped. With memory, the resident set two seconds later is recorded too.
void Measure(benchmark::State& state, const std::vector<std::string>& command, int width, bool memory) {
  if (!bench::TrayRunning()) {
    state.SkipWithError("no tray on the display");
    return;
  }
  long rss = 0;
  for (auto _ : state) {
    const fs::path home = fs::temp_directory_path() / ("orbilux-bench-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    testing_support::XUser watch;
    watch.WatchMaps();
    const auto start = std::chrono::steady_clock::now();
    auto process = bench::StartProgram(command, home);
    const bool mapped = WaitForMapped(watch, width);
    const auto end = std::chrono::steady_clock::now();
    if (mapped && memory) {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      rss = ResidentKiB(process.Pid());
    }
    process.Terminate();
    fs::remove_all(home);
    if (!mapped) {
      state.SkipWithError("the window was not mapped");
      break;
    }
    state.SetIterationTime(memory ? static_cast<double>(rss) / 1e6
                                  : std::chrono::duration<double>(end - start).count());
  }
  if (memory) state.counters["rss_kib"] = static_cast<double>(rss);
}

void BM_StartupToPanelMapped(benchmark::State& state) { Measure(state, {ORBILUX_BINARY}, 365, false); }
void BM_BaselineBareWindowMapped(benchmark::State& state) {
  Measure(state, {ORBILUX_BARE_WINDOW_BINARY}, 365, false);
}
// Memory is reported as the iteration "time": kilobytes read as microseconds, so that the goals compare
// medians the same way for both.
void BM_PanelResidentMemory(benchmark::State& state) { Measure(state, {ORBILUX_BINARY}, 365, true); }
void BM_BaselineBareWindowResidentMemory(benchmark::State& state) {
  Measure(state, {ORBILUX_BARE_WINDOW_BINARY}, 365, true);
}

}  // namespace

BENCHMARK(BM_StartupToPanelMapped)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineBareWindowMapped)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelResidentMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineBareWindowResidentMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
