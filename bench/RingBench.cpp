#include "app/Orbilux.h"
#include "bench/BenchEnvironment.h"
#include "bench/ProcessCpu.h"
#include "overlays/MyCarbonMonitorEventsMBS.h"
#include "overlays/cZevMouseOverlay.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MotionStream.h"
#include "tests/support/PollUntil.h"

#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace bench {
namespace {

// Where the ring's window stands for a dazuvoz position.
constexpr int kTipX = 30, kTipY = 28;

// The ring switched on and the mouse monitor listening, as the program has them after its hotkey.
class RingOn {
 public:
  RingOn() {
    if (!App()->mEvents) {
      App()->mEvents = framework::New<MyCarbonMonitorEventsMBS>();
      App()->mEvents->Listen();
    }
    if (!App()->pMouseOverlayEnabled) mCodeBaseStd::sMouseDazuvozShow();
  }
  ~RingOn() {
    if (App()->pMouseOverlayEnabled) mCodeBaseStd::sMouseDazuvozShow();
  }
  bool ringAt(int x, int y) const {
    return App()->pMouseOverlay->Left() == x - kTipX && App()->pMouseOverlay->Top() == y - kTipY;
  }
};

// One pointer movement, as a mouse makes it, from the X server's input to its report handled by the
// program and the ring on the screen at the new place.
void BM_RingFollow(benchmark::State& state) {
  RingOn ring;
  int step = 0;
  for (auto _ : state) {
    ++step;
    const auto [x, y] = PointerPath(step);
    User().SendMoveTo(x, y);
    if (!testing_support::PollUntil([&] { return ring.ringAt(x, y); }, std::chrono::seconds(2))) {
      state.SkipWithError("the ring did not follow the pointer");
      break;
    }
    Desk().sync();
  }
}
BENCHMARK(BM_RingFollow)->UseRealTime()->Unit(benchmark::kMicrosecond);

constexpr int kMovements = 3000;

// The time between two motions: a millisecond, as a fast mouse reports. Under callgrind the programs run
// some fifty times slower and would take several motions at each wake-up, which they never do at full
// speed; ORBILUX_BENCH_MOTION_INTERVAL_US spaces the motions out for such counts.
std::chrono::microseconds MotionInterval() {
  const char* interval = std::getenv("ORBILUX_BENCH_MOTION_INTERVAL_US");
  return std::chrono::microseconds(interval ? std::atoi(interval) : 1000);
}

// kMovements XTest motions of a fast mouse (1000 reports a second) along the pointer path, from a thread
// of its own with a connection of its own; Done once the server has handled the last. The thread's own
// processor time goes to senderSeconds.
std::unique_ptr<testing_support::MotionStream> SendMotions(double& senderSeconds) {
  std::vector<testing_support::MotionStream::Point> path;
  for (int i = 0; i < kMovements; ++i) {
    const Place at = PointerPath(i);
    path.push_back({at.x, at.y});
  }
  return std::make_unique<testing_support::MotionStream>(
      std::move(path), MotionInterval(), [&senderSeconds] { senderSeconds = CpuSeconds(RUSAGE_THREAD); });
}

// What the ring's processor time is set against, taken before any benchmark starts the program's pointer
// monitor (which stays on once started, and would answer every motion too); -1 unknown. Seconds for
// kMovements motions.
struct FollowerCost {
  double own = -1;     // the follower's own
  double server = -1;  // the X server's while it follows the pointer
};
struct RingBaselines {
  double serverAlone = -1;     // the X server's, with no program watching the pointer
  FollowerCost highlighter;    // the minimal highlighter (plain xcb)
  FollowerCost qtHighlighter;  // the same on Qt's event loop: the least a Qt program can cost
};
RingBaselines gBaselines;

// A baseline follower's command: the words of the environment variable named, parted by spaces, go before
// it (a profiler's command line).
std::vector<std::string> FollowerCommand(const char* binary, const char* wrapperVariable) {
  std::vector<std::string> command;
  if (const char* wrapper = std::getenv(wrapperVariable)) {
    std::istringstream words(wrapper);
    for (std::string word; words >> word;) command.push_back(word);
  }
  command.emplace_back(binary);
  return command;
}

// The same motions followed by a baseline follower (bench/highlighter), until its window, of the class
// given, stands at the last place.
FollowerCost MeasureFollower(const std::vector<std::string>& command, const std::string& windowClass) {
  testing_support::ChildProcess follower = testing_support::ChildProcess::Start(command);
  const auto window = [&windowClass] {
    const auto windows = User().WindowsOfClass(windowClass);
    return windows.empty() || !windows.front().mapped ? XCB_NONE : windows.front().id;
  };
  if (!testing_support::PollUntil([&] { return window() != XCB_NONE; }, std::chrono::seconds(30))) return {};
  const xcb_window_t shown = window();
  const std::string pid = std::to_string(follower.Pid());
  const double before = ProcessCpuSeconds(pid);
  const double serverBefore = ServerCpuSeconds();
  double senderSeconds = 0;
  SendMotions(senderSeconds)->Wait();
  const auto [lastX, lastY] = PointerPath(kMovements - 1);
  if (!testing_support::PollUntil([&] { return User().WindowIsAt(shown, lastX - kTipX, lastY - kTipY); },
                                  std::chrono::seconds(30)))
    return {};
  const double after = ProcessCpuSeconds(pid);
  const double serverAfter = ServerCpuSeconds();
  if (before < 0 || after < 0 || serverBefore < 0 || serverAfter < 0) return {};
  return {after - before, serverAfter - serverBefore};
}

}  // namespace

// ORBILUX_BENCH_HIGHLIGHTER_WRAPPER and ORBILUX_BENCH_QT_HIGHLIGHTER_WRAPPER go before the two followers'
// commands (scripts/bench-ring-instructions counts their instructions so).
void MeasureRingBaselines() {
  const double before = ServerCpuSeconds();
  if (before < 0) return;
  double senderSeconds = 0;
  SendMotions(senderSeconds)->Wait();
  gBaselines.serverAlone = ServerCpuSeconds() - before;
  gBaselines.highlighter = MeasureFollower(
      FollowerCommand(ORBILUX_BASELINE_HIGHLIGHTER_BINARY, "ORBILUX_BENCH_HIGHLIGHTER_WRAPPER"),
      "orbilux-baseline-highlighter");
  gBaselines.qtHighlighter =
      MeasureFollower(FollowerCommand(ORBILUX_QT_HIGHLIGHTER_BINARY, "ORBILUX_BENCH_QT_HIGHLIGHTER_WRAPPER"),
                      "orbilux-qt-baseline-highlighter");
}

namespace {

// Per motion, with the ring on: the program's processor time, and the X server's above what the same
// motions cost it with no program running; both against the minimal highlighter's in the same run. The
// program should cost less than the server's extra work, and with it no more than the highlighter with
// the server's extra work for that.
void BM_RingFollowCpu(benchmark::State& state) {
  RingOn ring;
  for (auto _ : state) {
    double senderSeconds = 0;
    const double before = CpuSeconds(RUSAGE_SELF);
    const double serverBefore = ServerCpuSeconds();
    const auto sender = SendMotions(senderSeconds);
    const auto [lastX, lastY] = PointerPath(kMovements - 1);
    QTimer wake;
    wake.start(50);
    QEventLoop loop;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(sender->Done() && ring.ringAt(lastX, lastY)) && std::chrono::steady_clock::now() < deadline)
      loop.processEvents(QEventLoop::WaitForMoreEvents);
    sender->Wait();
    const double serverSeconds = ServerCpuSeconds() - serverBefore;
    const double programSeconds = CpuSeconds(RUSAGE_SELF) - before - senderSeconds;
    const auto perMotion = [](double seconds) { return seconds / kMovements * 1e6; };
    state.counters["program_us"] = perMotion(programSeconds);
    if (serverBefore >= 0 && gBaselines.serverAlone >= 0) {
      const double extra = serverSeconds - gBaselines.serverAlone;
      state.counters["server_extra_us"] = perMotion(extra);
      state.counters["server_alone_us"] = perMotion(gBaselines.serverAlone);
      if (extra > 0) state.counters["program_per_server_extra"] = programSeconds / extra;
      const FollowerCost& highlighter = gBaselines.highlighter;
      if (highlighter.own >= 0) {
        const double baselineExtra = highlighter.server - gBaselines.serverAlone;
        state.counters["highlighter_us"] = perMotion(highlighter.own);
        state.counters["highlighter_server_extra_us"] = perMotion(baselineExtra);
        if (highlighter.own + baselineExtra > 0)
          state.counters["with_server_per_highlighter"] =
              (programSeconds + extra) / (highlighter.own + baselineExtra);
        // The floor: what the same follower costs on Qt's event loop, against the server's extra work
        // for it and against the plain highlighter.
        const FollowerCost& qt = gBaselines.qtHighlighter;
        const double qtExtra = qt.server - gBaselines.serverAlone;
        if (qt.own >= 0 && qtExtra > 0 && highlighter.own + baselineExtra > 0) {
          state.counters["qt_highlighter_us"] = perMotion(qt.own);
          state.counters["qt_highlighter_server_extra_us"] = perMotion(qtExtra);
          state.counters["qt_per_server_extra"] = qt.own / qtExtra;
          state.counters["qt_with_server_per_highlighter"] =
              (qt.own + qtExtra) / (highlighter.own + baselineExtra);
          state.counters["with_server_per_qt"] = (programSeconds + extra) / (qt.own + qtExtra);
        }
      }
    }
    if (!ring.ringAt(lastX, lastY)) state.SkipWithError("the ring did not reach the last position");
  }
}
BENCHMARK(BM_RingFollowCpu)->Iterations(1)->Repetitions(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
