#include "app/Orbilux.h"
#include "bench/BenchEnvironment.h"
#include "bench/RatioReporter.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/framework/Application.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bench {

namespace {

// The application object without its start-up: the benchmarks switch on what they measure themselves.
class BenchOrbilux : public Orbilux {
 public:
  void Event_Open() override {}
};

desktop::X11Desktop* gDesk = nullptr;
BenchDisplay* gDisplay = nullptr;

}  // namespace

desktop::X11Desktop& Desk() { return *gDesk; }
BenchDisplay& Display() { return *gDisplay; }

bool RunUntil(bool (*condition)(void*), void* data) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Waiting for events rather than spinning: on a small machine a spinning loop takes the processor
  // from the X server it waits for.
  QTimer wake;
  wake.start(50);
  QEventLoop loop;
  while (!condition(data)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace bench

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "orbilux_bench: needs an X display (scripts/bench starts one)\n");
    return 2;
  }
  // Qt's own windows are not measured; its event loop is, and that is the same on every platform plugin.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qtApp(argc, argv);
  benchmark::Initialize(&argc, argv);

  desktop::X11Desktop desk;
  bench::BenchDisplay display;
  bench::gDesk = &desk;
  bench::gDisplay = &display;
  display.setRootPicture(bench::DesktopPattern(display.width(), display.height()));

  framework::Runtime runtime(desk);
  runtime.Start(framework::New<bench::BenchOrbilux>());

  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
