#include "tests/x11/X11DesktopFixture.h"

#include <QPainter>

namespace x11_testing {
namespace {

class X11CaptureTest : public X11DesktopTest {
 protected:
  X11CaptureTest() {
    user.PaintRoot(0x0000ff);
    user.CreateWindow(0, 0, 320, 240, 0xff0000);
    user.CreateWindow(320, 0, 320, 240, 0x00ff00);
    user.CreateWindow(100, 300, 3, 3, 0x123456);
  }

  // What capture must give for rect: the screen's pixels where it has them, transparent black elsewhere.
  QImage Expected(const desktop::ScreenRect& rect) {
    QImage expected(rect.width, rect.height, QImage::Format_ARGB32_Premultiplied);
    expected.fill(0);
    QPainter painter(&expected);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(-rect.left, -rect.top, user.Screenshot(0, 0, kScreenWidth, kScreenHeight));
    return expected;
  }
};

TEST_F(X11CaptureTest, GivesTheScreensPixelsAndTransparentBlackOffIt) {
  const desktop::ScreenRect rects[] = {
      {300, 220, 40, 40},                   // across the two windows and the root
      {99, 299, 5, 5},                      // a few pixels
      {620, 460, 40, 40},                   // past the bottom right
      {-10, -20, 30, 40},                   // past the top left
      {-5, 100, kScreenWidth + 10, 10},     // wider than the screen
      {0, 0, kScreenWidth, kScreenHeight},  // all of it
      {700, 500, 8, 8},                     // wholly off the screen
  };
  for (const desktop::ScreenRect& rect : rects) {
    const QImage captured = desk->capture(rect);
    ASSERT_EQ(captured.size(), QSize(rect.width, rect.height));
    EXPECT_EQ(captured.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(captured, Expected(rect)) << rect.left << "," << rect.top;
  }
  EXPECT_EQ(desk->capture({300, 220, 40, 40}).pixel(0, 0), 0xffff0000u);
  EXPECT_EQ(desk->capture({620, 460, 40, 40}).pixel(39, 39), 0u);
}

// The magnifier takes its picture away, then captures what lies beneath it, with no turn of the event
// loop in between: the capture must see the screen as the overlays were last presented.
TEST_F(X11CaptureTest, SeesTheOverlaysAsLastPresented) {
  auto overlay = desk->createOverlay({40, 260, 20, 20});
  overlay->show();
  QImage picture(20, 20, QImage::Format_ARGB32_Premultiplied);
  picture.fill(QColor(255, 255, 0));
  overlay->present(picture);
  EXPECT_EQ(desk->capture({40, 260, 20, 20}).pixel(5, 5), 0xffffff00u);

  picture.fill(Qt::transparent);
  overlay->present(picture);
  const QImage beneath = desk->capture({40, 260, 20, 20});
  EXPECT_EQ(beneath, Expected({40, 260, 20, 20}));
  EXPECT_EQ(beneath.pixel(5, 5), 0xff0000ffu);  // the root
}

TEST_F(X11CaptureTest, AnEmptyRectangleGivesAnEmptyPicture) {
  EXPECT_TRUE(desk->capture({10, 10, 0, 5}).isNull());
  EXPECT_TRUE(desk->capture({10, 10, -4, 5}).isNull());
}

}  // namespace
}  // namespace x11_testing
