// Start-up of the real program to its control panel on the screen, and its memory then, each against a
// bare Qt Widgets program that shows one empty window of the panel's size. Both are started as processes
// on the benchmarks' X server, with a tray running (the program needs one for its status item).
#include "bench/ProgramProcess.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Watches the root for top-level windows being mapped.
class MapWatch {
 public:
  MapWatch() : c_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  ~MapWatch() { xcb_disconnect(c_); }

  // Waits for a window of the width to be mapped on the root; false after ten seconds.
  bool WaitForMapped(int width) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(c_), &free);
      if (!event) {
        if (xcb_connection_has_error(c_)) return false;
        usleep(200);
        continue;
      }
      if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
      const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
      if (map->override_redirect) continue;
      std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
          xcb_get_geometry_reply(c_, xcb_get_geometry(c_, map->window), nullptr), &free);
      if (geometry && geometry->width == width) return true;
    }
    return false;
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t root_;
};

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
    MapWatch watch;
    const auto start = std::chrono::steady_clock::now();
    auto process = bench::StartProgram(command, home);
    const bool mapped = watch.WaitForMapped(width);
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
