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
  xcb_connection_t* c = User().Connection();
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {0x808080, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, User().Root(), 100, 100, 100, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(c, window);
  User().Sync();
  int step = 0;
  for (auto _ : state) {
    ++step;
    const Place at = PointerPath(step);
    const uint32_t place[] = {static_cast<uint32_t>(at.x), static_cast<uint32_t>(at.y)};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    User().Sync();
  }
  xcb_destroy_window(c, window);
  User().Sync();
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
