/*
 * Builds the ring window shared by the baseline highlighters and moves it. The constructor
 * connects and selects XI2 raw motion for all master pointers on the root. It then creates a 100 x
 * 100 override-redirect window, names it through WM_CLASS, cuts it to the ring and maps it.
 * window_ is written last, so Open() is false when the connection failed. Handle then runs once
 * per event from the caller's loop.
 */
#include "HighlighterWindow.h"

#include <xcb/shape.h>
#include <xcb/xinput.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kSize = 100, kTipX = 30, kTipY = 28;

// Keeps each pixel whose centre lies 15 to 20 from (28.5, 29.5) and joins neighbours on a row into
// one rectangle: on row 29, pixels 8 to 13 pass (distances 20 down to 15), giving {8, 29, 6, 1}.
// Rows come top to bottom and left to right, the YX-banded order the shape request declares.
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

}  // namespace

HighlighterWindow::HighlighterWindow(const char* windowClass) : c_(xcb_connect(nullptr, nullptr)) {
  if (xcb_connection_has_error(c_)) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  root_ = screen->root;
  free(xcb_input_xi_query_version_reply(c_, xcb_input_xi_query_version(c_, 2, 2), nullptr));
  struct {
    xcb_input_event_mask_t head;
    uint32_t bits;
  } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
  xcb_input_xi_select_events(c_, root_, 1, &mask.head);

  const xcb_window_t window = xcb_generate_id(c_);
  // Values go in the order of their mask bits: the black background first, then override-redirect
  // on.
  const uint32_t values[] = {0x000000, 1};
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, kSize, kSize, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  // WM_CLASS is the instance name and the class name, each ended by a zero byte.
  std::vector<char> names(windowClass, windowClass + std::strlen(windowClass) + 1);
  const char kClass[] = "Orbilux";
  names.insert(names.end(), kClass, kClass + sizeof kClass);
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(names.size()), names.data());
  const std::vector<xcb_rectangle_t> ring = RingRows();
  xcb_shape_rectangles(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                       static_cast<uint32_t>(ring.size()), ring.data());
  xcb_map_window(c_, window);
  xcb_flush(c_);
  window_ = window;
}

HighlighterWindow::~HighlighterWindow() { xcb_disconnect(c_); }

void HighlighterWindow::Handle(const xcb_generic_event_t& event) const {
  // Dropping the sent-event bit leaves only XGE events, the raw motion selected, to get a query
  // and a move.
  if ((event.response_type & 0x7f) != XCB_GE_GENERIC) return;
  xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr);
  if (!pointer) return;
  const uint32_t place[] = {static_cast<uint32_t>(pointer->root_x - kTipX),
                            static_cast<uint32_t>(pointer->root_y - kTipY)};
  xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
  xcb_flush(c_);
  free(pointer);
}
