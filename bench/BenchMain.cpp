#include "app/Orbilux.h"
#include "bench/BenchEnvironment.h"
#include "bench/DesktopPattern.h"
#include "bench/RatioReporter.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

namespace bench {

namespace {

// The application object without its start-up: the benchmarks switch on what they measure themselves.
class BenchOrbilux : public Orbilux {
 public:
  void Event_Open() override {}
};

desktop::X11Desktop* gDesk = nullptr;
testing_support::XUser* gUser = nullptr;
framework::Runtime* gRuntime = nullptr;

}  // namespace

desktop::X11Desktop& Desk() { return *gDesk; }
testing_support::XUser& User() { return *gUser; }
framework::Runtime& Runtime() { return *gRuntime; }

}  // namespace bench

namespace {

// Whether the benchmarks to run include the ring's CPU benchmark (no filter runs them all).
bool RingCpuSelected(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string prefix = "--benchmark_filter=";
    if (arg.rfind(prefix, 0) == 0) {
      const std::string filter = arg.substr(prefix.size());
      return filter.empty() || filter == "all" || std::regex_search("BM_RingFollowCpu", std::regex(filter));
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "orbilux_bench: needs an X display (scripts/bench starts one)\n");
    return 2;
  }
  // Qt's own windows are not measured; its event loop is, and that is the same on every platform plugin.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qtApp(argc, argv);
  // Read before Google Benchmark takes its arguments out.
  const bool ringCpu = RingCpuSelected(argc, argv);
  benchmark::Initialize(&argc, argv);

  desktop::X11Desktop desk;
  testing_support::XUser user;
  bench::gDesk = &desk;
  bench::gUser = &user;
  user.SetRootPicture(bench::DesktopPattern(user.Width(), user.Height()));

  framework::Runtime runtime(desk);
  bench::gRuntime = &runtime;
  if (ringCpu) bench::MeasureRingBaselines();
  runtime.Start(framework::New<bench::BenchOrbilux>());

  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
