#include "bench/RatioReporter.h"

#include <cstdio>

namespace bench {

namespace {

struct Goal {
  const char* measured;
  const char* baseline;
  double atMost;
};

// The goals set for the program's performance.
constexpr Goal kGoals[] = {
    {"BM_OverlayRingRedraw", "BM_BaselineMoveWindow", 3},
    {"BM_OverlayFlush800", "BM_BaselineMoveWindow", 40},
    {"BM_RingFollow", "BM_BaselineMoveWindow", 4},
    {"BM_MagnifierGo/800", "BM_BaselineCapture/400", 25},
    {"BM_JpegExport/800", "BM_CjpegProgressive/800", 1.5},
    {"BM_Download", "BM_CurlDownload", 1.2},
    {"BM_VersionCheck", "BM_PlainSocketFetch", 1.5},
    // A fast pixel routine stays only while it beats the plain loop it replaces.
    {"BM_PixelsMaskedRuns", "BM_PixelsMaskedPlain", 1},
    {"BM_PixelsLayRowBlocks", "BM_PixelsLayRowPlain", 1},
    {"BM_PixelsEnlargeBlocks", "BM_PixelsEnlargePlain", 1},
    {"BM_PixelsTileRuns", "BM_PixelsTilePlain", 1},
    {"BM_PixelsFillsKept", "BM_PixelsFillsPainted", 1},
    {"BM_StartupToTrayIcon", "BM_BaselineBareTrayIcon", 1.5},
    {"BM_StartupToPanelMapped", "BM_BaselineBareWindowMapped", 1.5},
    // Memory: kilobytes counted as microseconds (see StartupBench.cpp).
    {"BM_PanelResidentMemory", "BM_BaselineBareWindowResidentMemory", 1.3},
};

std::string NameOf(const benchmark::BenchmarkReporter::Run& run) {
  return run.run_name.args.empty() ? run.run_name.function_name
                                   : run.run_name.function_name + "/" + run.run_name.args;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
  benchmark::ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    if (run.error_occurred) continue;
    const std::string name = NameOf(run);
    if (run.run_type == Run::RT_Iteration) counters_[run.run_name.function_name] = run.counters;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    if (haveMedian_[name] && !median) continue;
    seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    haveMedian_[name] = haveMedian_[name] || median;
  }
}

void RatioReporter::Finalize() {
  benchmark::ConsoleReporter::Finalize();
  std::printf("\nGoals (ratios of medians in this run):\n");
  std::printf("  %-24s %-26s %12s %12s %8s %8s\n", "measured", "baseline", "measured us", "baseline us",
              "ratio", "goal");
  for (const Goal& goal : kGoals) {
    const auto measured = seconds_.find(goal.measured);
    const auto baseline = seconds_.find(goal.baseline);
    if (measured == seconds_.end() || baseline == seconds_.end() || baseline->second <= 0) {
      std::printf("  %-24s %-26s %12s %12s %8s %8s\n", goal.measured, goal.baseline, "-", "-", "-",
                  "not run");
      continue;
    }
    const double ratio = measured->second / baseline->second;
    std::printf("  %-24s %-26s %12.1f %12.1f %8.2f %5s%-3g %s\n", goal.measured, goal.baseline,
                measured->second * 1e6, baseline->second * 1e6, ratio, "<= ", goal.atMost,
                ratio <= goal.atMost ? "met" : "MISSED");
  }
  // Floors: what the X server alone needs for the same work, against the same baseline; no program can
  // get below that ratio.
  struct Floor {
    const char* floor;
    const char* baseline;
    const char* of;
  };
  static constexpr Floor kFloors[] = {
      {"BM_MagnifierServerFloor/800", "BM_BaselineCapture/400", "BM_MagnifierGo/800"},
  };
  for (const Floor& floor : kFloors) {
    const auto measured = seconds_.find(floor.floor);
    const auto baseline = seconds_.find(floor.baseline);
    if (measured == seconds_.end() || baseline == seconds_.end() || baseline->second <= 0) continue;
    std::printf("  %-24s %-26s %12.1f %12.1f %8.2f    floor of %s\n", floor.floor, floor.baseline,
                measured->second * 1e6, baseline->second * 1e6, measured->second / baseline->second,
                floor.of);
  }
  // The ring's processor time per motion, from counters of the same run: the program's against the X
  // server's extra work for it, and the two together against the minimal highlighter's and the server's
  // extra work for that. Rows without a goal show the floor: the same follower on Qt's event loop, which
  // any Qt program pays at least.
  struct CounterGoal {
    const char* measured;
    const char* baseline;
    const char* measuredCounter;
    const char* baselineCounter;
    const char* ratioCounter;
    double atMost;  // 0: no goal, a floor
    // Added to each side when given: the server's extra work for it.
    const char* measuredExtraCounter;
    const char* baselineExtraCounter;
  };
  static constexpr CounterGoal kCounterGoals[] = {
      {"BM_RingFollowCpu program", "server CPU above alone", "program_us", "server_extra_us",
       "program_per_server_extra", 0.6, nullptr, nullptr},
      {"BM_RingFollowCpu+server", "highlighter+server", "program_us", "highlighter_us",
       "with_server_per_highlighter", 1.0, "server_extra_us", "highlighter_server_extra_us"},
      {"Qt highlighter", "server CPU above alone", "qt_highlighter_us", "qt_highlighter_server_extra_us",
       "qt_per_server_extra", 0, nullptr, nullptr},
      {"Qt highlighter+server", "highlighter+server", "qt_highlighter_us", "highlighter_us",
       "qt_with_server_per_highlighter", 0, "qt_highlighter_server_extra_us", "highlighter_server_extra_us"},
      {"BM_RingFollowCpu+server", "Qt highlighter+server", "program_us", "qt_highlighter_us",
       "with_server_per_qt", 0, "server_extra_us", "qt_highlighter_server_extra_us"},
  };
  const auto ring = counters_.find("BM_RingFollowCpu");
  for (const CounterGoal& goal : kCounterGoals) {
    if (ring == counters_.end() || !ring->second.count(goal.ratioCounter)) {
      std::printf("  %-24s %-26s %12s %12s %8s %8s\n", goal.measured, goal.baseline, "-", "-", "-",
                  "not run");
      continue;
    }
    const auto& counters = ring->second;
    double measured = counters.at(goal.measuredCounter);
    double baseline = counters.at(goal.baselineCounter);
    if (goal.measuredExtraCounter) measured += counters.at(goal.measuredExtraCounter);
    if (goal.baselineExtraCounter) baseline += counters.at(goal.baselineExtraCounter);
    const double ratio = counters.at(goal.ratioCounter);
    if (goal.atMost == 0) {
      std::printf("  %-24s %-26s %12.1f %12.1f %8.2f    floor\n", goal.measured, goal.baseline, measured,
                  baseline, ratio);
      continue;
    }
    std::printf("  %-24s %-26s %12.1f %12.1f %8.2f %5s%-3g %s\n", goal.measured, goal.baseline, measured,
                baseline, ratio, "<= ", goal.atMost, ratio <= goal.atMost ? "met" : "MISSED");
  }
  std::fflush(stdout);
}

}  // namespace bench
