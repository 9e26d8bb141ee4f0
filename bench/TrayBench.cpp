// The program as a user starts it, on the benchmarks' display with a tray: how long until its icon sits
// in the tray, against a bare Qt program that shows one tray icon; and how much processor time it takes
// while nobody touches anything.
#include "bench/BenchEnvironment.h"
#include "bench/ProgramProcess.h"
#include "tests/support/PollUntil.h"

#include <benchmark/benchmark.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A HOME whose settings start the program with no update check and no control panel: only the status
// item, as a user who has set both off sees it.
class QuietHome {
 public:
  QuietHome() {
    char pattern[] = "/tmp/orbilux-bench-XXXXXX";
    path_ = mkdtemp(pattern);
    std::filesystem::create_directories(path_ / ".config");
    std::ofstream(path_ / ".config" / "OrbiluxGeneralSettings.ini")
        << "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
           "<pControlPanel>FALSE</pControlPanel>\n";
  }
  ~QuietHome() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

bool IconInTray(const std::string& program) { return !User().EmbeddedWindowsOfClass(program).empty(); }

// From the start of the process to its icon shown inside the tray, each time a new process.
void MeasureStartToIcon(benchmark::State& state, const std::string& binary, const std::string& program) {
  if (!TrayRunning()) {
    state.SkipWithError("no tray on the display");
    return;
  }
  QuietHome home;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto process = StartProgram({binary}, home.Path());
    const bool shown = testing_support::PollUntil([&] { return IconInTray(program); }, milliseconds(20000));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    process.Terminate();
    if (!shown) {
      state.SkipWithError("the icon did not appear in the tray");
      break;
    }
    testing_support::PollUntil([&] { return !IconInTray(program); }, milliseconds(5000));
  }
}

void BM_StartupToTrayIcon(benchmark::State& state) { MeasureStartToIcon(state, ORBILUX_BINARY, "orbilux"); }
BENCHMARK(BM_StartupToTrayIcon)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_BaselineBareTrayIcon(benchmark::State& state) {
  MeasureStartToIcon(state, ORBILUX_BARE_TRAY_BINARY, "orbilux_bare_tray");
}
BENCHMARK(BM_BaselineBareTrayIcon)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// User and system time of a process so far, in clock ticks.
long Ticks(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(file, line);
  // The command name may hold blanks; the fields after its closing parenthesis are plain.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int index = 3; rest >> field; ++index) {
    if (index == 14) utime = std::stol(field);
    if (index == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

// The program left alone for 30 s after start-up, with the ring off (0) or on (1): the processor time it
// takes meanwhile, in clock ticks (counter "ticks"; the goal is 0).
void BM_IdleTicks(benchmark::State& state) {
  if (!TrayRunning()) {
    state.SkipWithError("no tray on the display");
    return;
  }
  QuietHome home;
  for (auto _ : state) {
    auto process = StartProgram({ORBILUX_BINARY}, home.Path());
    if (!testing_support::PollUntil([] { return IconInTray("orbilux"); }, milliseconds(20000))) {
      state.SkipWithError("the icon did not appear in the tray");
      return;
    }
    if (state.range(0) == 1) {
      // The save combination is the last one start-up grabs.
      testing_support::PollUntil([] { return User().GrabbedElsewhere({XK_Shift_L, XK_Control_L, XK_s}); });
      User().KeyChord({XK_Shift_L, XK_Control_L, XK_p});
      const bool ringShown = testing_support::PollUntil(
          [] {
            for (const auto& window : User().TopLevelWindows())
              if (window.mapped && window.width == 100 && window.height == 100) return true;
            return false;
          },
          milliseconds(10000));
      if (!ringShown) {
        state.SkipWithError("the ring did not appear");
        return;
      }
    }
    // What start-up or the ring's first drawing left to do is done well within this.
    std::this_thread::sleep_for(milliseconds(2000));
    const long before = Ticks(process.Pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(30));
    const long after = Ticks(process.Pid());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["ticks"] = static_cast<double>(after - before);
  }
}
BENCHMARK(BM_IdleTicks)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bench
