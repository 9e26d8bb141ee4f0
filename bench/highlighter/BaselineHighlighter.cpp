// The smallest pointer highlighter the ring is measured against: a ring-shaped override-redirect window
// that follows the pointer, with nothing between the X server and it. For every raw motion it asks where
// the pointer is and moves the window there: one query and one move per event, no toolkit, no batching.
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The ring's window: 100 x 100, the pointer at (30, 28), a ring 5 pixels wide about (28.5, 29.5).
constexpr int kSize = 100, kTipX = 30, kTipY = 28;

std::vector<xcb_rectangle_t> RingRows() {
  std::vector<xcb_rectangle_t> rows;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double r = std::hypot(x + 0.5 - 28.5, y + 0.5 - 29.5);
      if (r < 15 || r > 20) continue;
      if (!rows.empty() && rows.back().y == y && rows.back().x + rows.back().width == x)
        ++rows.back().width;
      else
        rows.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1});
    }
  return rows;
}

// One query and one move for every raw motion, each sent at once. A function of its own, so that a
// profiler can count this part alone.
[[gnu::noinline]] void Follow(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
    if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
      xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
      if (pointer) {
        const uint32_t place[] = {static_cast<uint32_t>(pointer->root_x - kTipX),
                                  static_cast<uint32_t>(pointer->root_y - kTipY)};
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        xcb_flush(c);
      }
      free(pointer);
    }
    free(event);
  }
}

}  // namespace

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  free(xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
  struct {
    xcb_input_event_mask_t head;
    uint32_t bits;
  } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
  xcb_input_xi_select_events(c, screen->root, 1, &mask.head);

  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t values[] = {0x000000, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kSize, kSize, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  static const char kClass[] = "orbilux-baseline-highlighter\0Orbilux";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof kClass,
                      kClass);
  const std::vector<xcb_rectangle_t> ring = RingRows();
  xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                       static_cast<uint32_t>(ring.size()), ring.data());
  xcb_map_window(c, window);
  xcb_flush(c);

  Follow(c, screen->root, window);
  return 0;
}
