// What the X server alone must do for one magnifier capture, with no pixel work in the client: the
// magnifier's 800 x 800 window, its picture already in a pixmap, goes from the disc to the rim alone (the
// server paints what the disc uncovers), the screen square under the middle is read through shared memory
// as a capture reads it, and the window goes back to the disc with the picture copied onto it; then a
// round trip. The requests are the ones the program's overlay sends for a Go. Prints the microseconds
// one such Go takes, over the number of Gos given (default 200).
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// Where the benchmark's magnifier stands, and its size.
constexpr int kLeft = 120, kTop = 0, kSize = 800, kRim = 10;

// The rows of the disc inscribed in the window, or of its outermost kRim pixels, as banded rectangles.
std::vector<xcb_rectangle_t> Rows(bool rimOnly) {
  std::vector<xcb_rectangle_t> rows;
  const double centre = kSize / 2.0, outer = kSize / 2.0, inner = outer - kRim;
  for (int y = 0; y < kSize; ++y) {
    const double dy = y + 0.5 - centre;
    if (std::abs(dy) >= outer) continue;
    const int half = static_cast<int>(std::lround(std::sqrt(outer * outer - dy * dy)));
    const int from = static_cast<int>(centre) - half, to = static_cast<int>(centre) + half;
    const int innerHalf =
        std::abs(dy) < inner ? static_cast<int>(std::lround(std::sqrt(inner * inner - dy * dy))) : 0;
    const auto add = [&](int a, int b) {
      if (b > a)
        rows.push_back({static_cast<int16_t>(a), static_cast<int16_t>(y), static_cast<uint16_t>(b - a), 1});
    };
    if (rimOnly && innerHalf > 0) {
      add(from, static_cast<int>(centre) - innerHalf);
      add(static_cast<int>(centre) + innerHalf, to);
    } else {
      add(from, to);
    }
  }
  return rows;
}

void RoundTrip(xcb_connection_t* c) { free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

}  // namespace

int main(int argc, char** argv) {
  const int gos = argc > 1 ? std::atoi(argv[1]) : 200;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;

  // The picture: a pixmap of the window's size, filled once with stripes of colour.
  const xcb_pixmap_t picture = xcb_generate_id(c);
  xcb_create_pixmap(c, screen->root_depth, picture, screen->root, kSize, kSize);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const uint32_t noExposures[] = {0};
  xcb_create_gc(c, gc, picture, XCB_GC_GRAPHICS_EXPOSURES, noExposures);
  for (int band = 0; band < kSize / 16; ++band) {
    const uint32_t colour[] = {static_cast<uint32_t>(band * 0x030507)};
    xcb_change_gc(c, gc, XCB_GC_FOREGROUND, colour);
    const xcb_rectangle_t stripe{0, static_cast<int16_t>(band * 16), kSize, 16};
    xcb_poly_fill_rectangle(c, picture, gc, 1, &stripe);
  }

  // The window: override-redirect, no background of its own (the copy puts its pixels up), cut to the disc.
  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, kLeft, kTop, kSize, kSize, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
  const std::vector<xcb_rectangle_t> disc = Rows(false), rim = Rows(true);
  const auto shapeTo = [&](const std::vector<xcb_rectangle_t>& rows) {
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, window, 0,
                         0, static_cast<uint32_t>(rows.size()), rows.data());
  };
  shapeTo(disc);
  xcb_map_window(c, window);
  xcb_copy_area(c, picture, window, gc, 0, 0, 0, 0, kSize, kSize);

  // The capture's shared memory: a quarter of the window's size, the square under its middle.
  const int half = kSize / 2;
  const int shmId = shmget(IPC_PRIVATE, static_cast<size_t>(half) * half * 4, IPC_CREAT | 0600);
  if (shmId < 0) return 1;
  void* memory = shmat(shmId, nullptr, 0);
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  xcb_shm_attach(c, segment, static_cast<uint32_t>(shmId), 0);
  RoundTrip(c);
  shmctl(shmId, IPC_RMID, nullptr);

  const auto start = std::chrono::steady_clock::now();
  for (int go = 0; go < gos; ++go) {
    // The shape taken away whole first: cut straight to the rim, the server paints what the disc
    // uncovers against each of the rim's rectangles, which takes over twice as long in all.
    shapeTo({});
    shapeTo(rim);
    xcb_copy_area(c, picture, window, gc, 0, 0, 0, 0, kSize, kSize);
    free(xcb_shm_get_image_reply(c,
                                 xcb_shm_get_image(c, screen->root, kLeft + half / 2, kTop + half / 2, half,
                                                   half, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment, 0),
                                 nullptr));
    // A copy puts the picture up faster than the server paints it from a background pixmap.
    shapeTo(disc);
    xcb_copy_area(c, picture, window, gc, 0, 0, 0, 0, kSize, kSize);
    RoundTrip(c);
  }
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  std::printf("%.1f\n", took.count() / gos);
  std::fflush(stdout);
  xcb_shm_detach(c, segment);
  shmdt(memory);
  xcb_disconnect(c);
  return 0;
}
