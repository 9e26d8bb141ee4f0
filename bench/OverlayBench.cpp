#include "bench/BenchEnvironment.h"
#include "overlays/EasyOverlayWindow.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/framework/Color.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace bench {
namespace {

// The floor for anything that follows the pointer: a plain 100 x 100 window moved with one configure
// request, and a round trip so that the server has done it.
void BM_BaselineMoveWindow(benchmark::State& state) {
  const xcb_window_t window = User().CreateWindow(100, 100, 100, 100, 0x808080);
  int step = 0;
  for (auto _ : state) {
    ++step;
    const Place at = PointerPath(step);
    User().MoveWindow(window, at.x, at.y);
  }
  User().DestroyWindow(window);
}
BENCHMARK(BM_BaselineMoveWindow)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The ring's work for one pointer movement: Init at the new place, the ring drawn twice with a flush
// after each, one more flush, and the server done with it.
void BM_OverlayRingRedraw(benchmark::State& state) {
  auto ring = framework::New<EasyOverlayWindow>();
  ring->Init(200, 200, 100, 100, nullptr);
  int step = 0;
  for (auto _ : state) {
    ++step;
    const Place at = PointerPath(step);
    ring->Init(at.x, at.y, 100, 100, nullptr);
    ring->Moveable = true;
    ring->IgnoreClicks(false);
    for (int pass = 0; pass < 2; ++pass) {
      ring->LineWidth(5);
      ring->ForeColor(framework::RGB(0, 0, 0));
      ring->DrawOval(11, 12, 35, 35);
      ring->DrawWindow();
    }
    ring->DrawWindow();
    Desk().sync();
  }
  ring->Close();
}
BENCHMARK(BM_OverlayRingRedraw)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A flush of an 800 x 800 overlay whose every pixel changed, until the server has put it on the screen.
// Painting the new content is not part of it.
void BM_OverlayFlush800(benchmark::State& state) {
  auto overlay = framework::New<EasyOverlayWindow>();
  overlay->Init(100, 0, 800, 800, nullptr);
  overlay->DrawWindow();
  Desk().sync();
  int step = 0;
  for (auto _ : state) {
    ++step;
    overlay->ForeColor(framework::RGB(step % 2 ? 200 : 20, 90, step % 2 ? 30 : 220));
    overlay->FillRect(0, 0, 800, 800);
    const auto start = std::chrono::steady_clock::now();
    overlay->DrawWindow();
    Desk().sync();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  overlay->Close();
}
BENCHMARK(BM_OverlayFlush800)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
