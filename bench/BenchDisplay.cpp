/*
 * Wraps one XCB connection to the default display's screen for the benchmarks: it sets the root
 * window's background, injects pointer motion through XTest, and finds top-level windows by their
 * WM_CLASS instance or checks where they are. Replies go through Own so that they are freed, and
 * sync waits until the server has handled every earlier request.
 */
#include "bench/BenchDisplay.h"

#include <QLinearGradient>
#include <QPainter>

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {
// XCB allocates its replies with malloc, so they are released with std::free.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Own(T* p) {
  return {p, &std::free};
}
}  // namespace

BenchDisplay::BenchDisplay() {
  int screenNumber = 0;
  c_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c_)) throw std::runtime_error("cannot open the X display");
  auto it = xcb_setup_roots_iterator(xcb_get_setup(c_));
  // The connection reports which screen the display name selects, and the roots iterator is
  // stepped that many times to reach it.
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  screen_ = it.data;
}

BenchDisplay::~BenchDisplay() { xcb_disconnect(c_); }

// A request with a reply forces a round trip. The reply is dropped at once, so returning means
// every earlier request is done.
void BenchDisplay::sync() { Own(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

void BenchDisplay::setRootPicture(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const xcb_pixmap_t pixmap = xcb_generate_id(c_);
  xcb_create_pixmap(c_, screen_->root_depth, pixmap, root(), static_cast<uint16_t>(image.width()),
                    static_cast<uint16_t>(image.height()));
  const xcb_gcontext_t gc = xcb_generate_id(c_);
  xcb_create_gc(c_, gc, pixmap, 0, nullptr);
  // At most 64 rows go in each request, so no single request carries the whole image; 800 rows
  // take 13 requests, the last with 32 rows.
  const int rowsPerRequest = 64;
  for (int y = 0; y < image.height(); y += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, image.height() - y);
    xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(image.width()),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, screen_->root_depth,
                  static_cast<uint32_t>(image.bytesPerLine() * rows), image.constScanLine(y));
  }
  xcb_free_gc(c_, gc);
  xcb_change_window_attributes(c_, root(), XCB_CW_BACK_PIXMAP, &pixmap);
  // Zero width and height clear to the window's edges, which repaints the whole root.
  xcb_clear_area(c_, 0, root(), 0, 0, 0, 0);
  // The root holds the pixmap as its background, so this id can be freed.
  xcb_free_pixmap(c_, pixmap);
  sync();
}

void BenchDisplay::fakeMotion(int x, int y) {
  xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), static_cast<int16_t>(x),
                      static_cast<int16_t>(y), XCB_NONE);
  xcb_flush(c_);
}

std::vector<xcb_window_t> BenchDisplay::windowsOfClass(const char* instance) {
  std::vector<xcb_window_t> found;
  auto tree = Own(xcb_query_tree_reply(c_, xcb_query_tree(c_, root()), nullptr));
  if (!tree) return found;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    // WM_CLASS holds the instance name, a NUL, then the class, so the strcmp below compares only
    // the instance. Only the root's direct children are searched.
    auto property = Own(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
    if (!property || xcb_get_property_value_length(property.get()) == 0) continue;
    if (std::strcmp(static_cast<const char*>(xcb_get_property_value(property.get())), instance) == 0)
      found.push_back(children[i]);
  }
  return found;
}

bool BenchDisplay::windowAt(xcb_window_t window, int x, int y) {
  auto geometry = Own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
  // A window that no longer exists gives a null reply and false. The x and y are relative to the
  // window's parent.
  return geometry && geometry->x == x && geometry->y == y;
}

QImage DesktopPattern(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, width, height);
  gradient.setColorAt(0, QColor(30, 60, 120));
  gradient.setColorAt(0.5, QColor(200, 180, 90));
  gradient.setColorAt(1, QColor(40, 120, 60));
  painter.fillRect(image.rect(), gradient);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 60; ++i) {
    painter.setPen(QPen(QColor::fromHsv((i * 37) % 360, 200, 220), 1 + i % 4));
    painter.setBrush(QColor::fromHsv((i * 53) % 360, 120, 160, 160));
    painter.drawEllipse(QRectF((i * 97) % width, (i * 61) % height, 40 + i * 3 % 90, 30 + i * 7 % 70));
    painter.drawRect((i * 131) % width, (i * 29) % height, 120, 18);
  }
  painter.setPen(Qt::black);
  for (int y = 12; y < height; y += 16)
    painter.drawText(4 + (y * 7) % 200, y,
                     QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789"));
  return image;
}

}  // namespace bench
