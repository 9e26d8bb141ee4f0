// Pictures on a desktop at a scale: made at its resolution, drawn into in logical pixels, read from a
// sharper file where one lies beside the picture, and shown in windows without losing their pixels.
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/ImageWell.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Runtime.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>

using namespace framework;

namespace {

// Pixels that are all different: each one tells where it came from.
QImage Numbered(int width, int height, uint32_t base = 0) {
  QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.setPixel(x, y, 0xFF000000u | base | (x << 8) | y);
  return pixels;
}

class ScaledPicturesTest : public ::testing::TestWithParam<double> {
 protected:
  ScaledPicturesTest() : desk({800, 600}, GetParam()) {
    testing_support::EnsureQtApp();
    runtime = std::make_unique<Runtime>(desk);
  }
  ~ScaledPicturesTest() override { runtime.reset(); }

  desktop::VirtualDesktop desk;
  std::unique_ptr<Runtime> runtime;
  testing_support::TempHome home;
};

TEST_P(ScaledPicturesTest, NewPicturesHoldTheDevicePixelsAndDrawingGoesByLogicalPixels) {
  const int s = static_cast<int>(GetParam());
  const Ref<Picture> target = NewPicture(40, 30, 32);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Width(), 40);
  EXPECT_EQ(target->Height(), 30);
  ASSERT_EQ(target->Pixels().size(), QSize(40 * s, 30 * s));

  // A capture-like picture of 20 x 15 logical pixels at the same scale, enlarged two times onto the whole
  // picture: each of its device pixels becomes a block of 2 x 2 device pixels.
  const Ref<Picture> source = New<Picture>(Numbered(20 * s, 15 * s), 20, 15, desktop::DeviceScale{double(s)});
  target->Graphics()->DrawPicture(source, 0, 0, 40, 30, 0, 0, 20, 15);
  for (auto [x, y] : {std::pair{0, 0}, {7, 3}, {40 * s - 1, 30 * s - 1}})
    EXPECT_EQ(target->Pixels().pixel(x, y), source->Pixels().pixel(x / 2, y / 2)) << x << "," << y;

  // A mask's disc fills the device pixels of its logical box.
  const Ref<Graphics> mask = target->Mask(true)->Graphics();
  ASSERT_EQ(target->Mask(false)->Pixels().size(), QSize(40 * s, 30 * s));
  mask->ForeColor(RGB(255, 255, 255));
  mask->FillRect(0, 0, 40, 30);
  mask->ForeColor(RGB(0, 0, 0));
  mask->FillOval(0, 0, 30, 30);
  const QImage& m = target->Mask(false)->Pixels();
  EXPECT_EQ(m.pixel(15 * s, 15 * s), qRgb(0, 0, 0)) << "the disc's middle";
  EXPECT_EQ(m.pixel(28 * s, 15 * s), qRgb(0, 0, 0)) << "near its right edge";
  EXPECT_EQ(m.pixel(31 * s, 15 * s), qRgb(255, 255, 255)) << "beyond it";
  EXPECT_EQ(m.pixel(40 * s - 1, 30 * s - 1), qRgb(255, 255, 255));
}

// "logo@2x.png" beside "logo.png" is the same picture with twice the pixels (Qt's naming for pictures of
// several densities). A desktop at a scale above 1 takes it; one at scale 1 has no use for it.
TEST_P(ScaledPicturesTest, ASharperFileBesideAPictureGivesItsPixelsAtItsSize) {
  const double scale = GetParam();
  const QImage plain = Numbered(10, 8, 0x100000);
  const QImage sharp = Numbered(20, 16, 0x200000);
  ASSERT_TRUE(plain.save(QString::fromStdString((home.Path() / "logo.png").string())));
  ASSERT_TRUE(sharp.save(QString::fromStdString((home.Path() / "logo@2x.png").string())));
  ASSERT_TRUE(plain.save(QString::fromStdString((home.Path() / "alone.png").string())));

  const Ref<Picture> logo = FolderItem(home.Path() / "logo.png").OpenAsPicture();
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->Width(), 10);
  EXPECT_EQ(logo->Height(), 8);
  const QImage& want = scale > 1 ? sharp : plain;
  EXPECT_EQ(logo->Pixels().convertToFormat(QImage::Format_RGB32), want.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(logo->Scale().factor, scale > 1 ? 2.0 : 1.0);

  const Ref<Picture> alone = FolderItem(home.Path() / "alone.png").OpenAsPicture();
  ASSERT_TRUE(alone);
  EXPECT_EQ(alone->Pixels().size(), QSize(10, 8)) << "without a sharper file, the file itself";
  EXPECT_EQ(alone->Scale().factor, 1.0);

  // An image well on a window at the scale shows the sharper file's pixels one for one, centred at the
  // picture's own size.
  ImageWell well;
  well.NativeWidget()->resize(14, 12);
  well.Image(logo);
  const int s = scale > 1 ? 2 : 1;
  QImage shown(14 * s, 12 * s, QImage::Format_ARGB32_Premultiplied);
  shown.setDevicePixelRatio(s);
  shown.fill(Qt::transparent);
  well.NativeWidget()->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
  for (auto [x, y] : {std::pair{0, 0}, {3, 5}, {10 * s - 1, 8 * s - 1}})
    EXPECT_EQ(shown.pixel(2 * s + x, 2 * s + y), want.pixel(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPicturesTest, ::testing::Values(1.0, 2.0));

}  // namespace
