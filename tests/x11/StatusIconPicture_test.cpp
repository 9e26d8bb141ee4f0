// The status item's picture: the title drawn so that it reads at every tray size, on any panel.
#include "platform/desktop/x11/StatusIconPicture.h"
#include "platform/desktop/x11/TitleIconEngine.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRect>

namespace {

int Luminance(QRgb pixel) { return qGray(pixel); }

// The pixels of the letters: light on the dark badge.
QRect LetterInk(const QImage& icon) {
  QRect ink;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x)
      if (qAlpha(icon.pixel(x, y)) == 255 && Luminance(icon.pixel(x, y)) > 160) ink |= QRect(x, y, 1, 1);
  return ink;
}

QImage OnPanel(const QImage& icon, QColor panel) {
  QImage out(icon.size(), QImage::Format_RGB32);
  out.fill(panel);
  QPainter painter(&out);
  painter.drawImage(0, 0, icon);
  return out;
}

}  // namespace

TEST(StatusIconPicture, TheTitleFillsTheIconSharplyAtEveryTraySize) {
  testing_support::EnsureQtApp();
  for (const int size : {16, 20, 22, 24, 32, 48, 64, 96}) {
    SCOPED_TRACE(size);
    const QImage icon = desktop::StatusIconPicture("Ox", size, false);
    ASSERT_EQ(icon.size(), QSize(size, size));
    const QRect ink = LetterInk(icon);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.width(), size * 55 / 100) << "the letters use the width";
    EXPECT_GE(ink.height(), size * 40 / 100);
    EXPECT_GE(ink.left(), 1) << "nothing cut at the edge";
    EXPECT_LE(ink.right(), size - 2);
    EXPECT_GE(ink.top(), 1);
    EXPECT_LE(ink.bottom(), size - 2);
    // Centred within a pixel or so.
    EXPECT_LE(std::abs(ink.left() - (size - 1 - ink.right())), 2);
    // Hinted stems: some letter pixels are at full strength, not all a grey blur.
    int brightest = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
      for (int x = ink.left(); x <= ink.right(); ++x)
        brightest = std::max(brightest, Luminance(icon.pixel(x, y)));
    EXPECT_GE(brightest, 235);
  }
}

TEST(StatusIconPicture, ReadsTheSameOnLightAndDarkPanels) {
  testing_support::EnsureQtApp();
  const QImage icon = desktop::StatusIconPicture("Ox", 24, false);
  const QRect ink = LetterInk(icon);
  const QImage light = OnPanel(icon, QColor(240, 240, 240));
  const QImage dark = OnPanel(icon, QColor(20, 20, 20));
  // Inside the badge the panel does not show: the letters' contrast with their surroundings is the same.
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    for (int x = ink.left(); x <= ink.right(); ++x)
      EXPECT_EQ(light.pixel(x, y), dark.pixel(x, y)) << x << "," << y;
  // And the badge stands out from the light panel.
  EXPECT_LT(Luminance(light.pixel(12, 2)), 80);
}

TEST(StatusIconPicture, HighlightedSwapsLettersAndBadgeAndAnEmptyTitleIsTheBadgeAlone) {
  testing_support::EnsureQtApp();
  const QImage normal = desktop::StatusIconPicture("Ox", 32, false);
  const QImage pressed = desktop::StatusIconPicture("Ox", 32, true);
  const QImage blank = desktop::StatusIconPicture("", 32, false);
  EXPECT_LT(Luminance(normal.pixel(16, 1)), 60);
  EXPECT_GT(Luminance(pressed.pixel(16, 1)), 200);
  const QRect ink = LetterInk(normal);
  int darkLetters = 0;
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    for (int x = ink.left(); x <= ink.right(); ++x)
      if (Luminance(normal.pixel(x, y)) > 200 && Luminance(pressed.pixel(x, y)) < 60) ++darkLetters;
  EXPECT_GT(darkLetters, 20);
  EXPECT_TRUE(LetterInk(blank).isEmpty());
}

// The tray's window paints the icon in its logical pixels; on a panel at scale 2 (or 1.5) the picture is
// the title drawn for the device pixels, not one drawn for the logical size and enlarged, which is blocky.
TEST(StatusIconPicture, TheIconPaintsTheTitleForTheDevicePixelsOfAScaledTray) {
  testing_support::EnsureQtApp();
  const QIcon icon(new desktop::TitleIconEngine("Ox", false));
  const struct {
    double ratio;
    int logical, device;
  } cases[] = {{1, 22, 22}, {2, 22, 44}, {2, 16, 32}, {1.5, 22, 33}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ratio);
    QImage painted(c.device, c.device, QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(c.ratio);
    painted.fill(Qt::transparent);
    {
      QPainter painter(&painted);
      icon.paint(&painter, QRect(0, 0, c.logical, c.logical));
    }
    painted.setDevicePixelRatio(1);
    EXPECT_EQ(painted, desktop::StatusIconPicture("Ox", c.device, false));
    // What a host asks of the icon for a scaled panel is drawn at its size too.
    EXPECT_EQ(icon.pixmap(QSize(c.logical, c.logical), c.ratio)
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied),
              desktop::StatusIconPicture("Ox", c.device, false));
  }
}
