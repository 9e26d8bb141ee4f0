// The application's style: a menu bar's extension icon is read only when drawn, and drawn as ever.
#include "platform/desktop/x11/DeferredIconStyle.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>

namespace {

// Renders the icon through QPainter, so the comparison covers drawing as well as pixmap lookup.
QImage Painted(const QIcon& icon, QSize size, qreal scale) {
  QImage out(size * scale, QImage::Format_ARGB32_Premultiplied);
  // With the device pixel ratio set, the painter works in logical coordinates, so a 16 x 16 rect
  // at scale 2 fills all 32 x 32 pixels.
  out.setDevicePixelRatio(scale);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  icon.paint(&painter, QRect(QPoint(0, 0), size));
  return out;
}

}  // namespace

TEST(DeferredIconStyle, TheExtensionIconsAreTheStylesOwnHoweverTheyAreDrawn) {
  testing_support::EnsureQtApp();
  // The deferred style wraps the application's current style by name, and the assert confirms
  // which base style it resolved to.
  DeferredIconStyle style(QApplication::style()->name());
  ASSERT_EQ(style.baseStyle()->name(), QApplication::style()->name());
  for (auto which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    SCOPED_TRACE(which);
    const QIcon own = style.baseStyle()->standardIcon(which);
    const QIcon deferred = style.standardIcon(which);
    ASSERT_FALSE(own.isNull());
    EXPECT_FALSE(deferred.isNull());
    // Sizes, pixmaps at both scales, painted images and disabled-mode pixmaps must each match the
    // base style's icon.
    EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
    for (const QSize size : {QSize(8, 16), QSize(16, 16), QSize(24, 24), QSize(40, 40)}) {
      EXPECT_EQ(deferred.actualSize(size), own.actualSize(size)) << size.width();
      for (const qreal scale : {1.0, 2.0}) {
        EXPECT_EQ(deferred.pixmap(size, scale).toImage(), own.pixmap(size, scale).toImage()) << size.width();
        EXPECT_EQ(Painted(deferred, size, scale), Painted(own, size, scale)) << size.width() << " x" << scale;
      }
      EXPECT_EQ(deferred.pixmap(size, QIcon::Disabled).toImage(),
                own.pixmap(size, QIcon::Disabled).toImage());
    }
  }
  // Every other icon is the style's own.
  EXPECT_EQ(style.standardIcon(QStyle::SP_ArrowUp).pixmap(16).toImage(),
            style.baseStyle()->standardIcon(QStyle::SP_ArrowUp).pixmap(16).toImage());
}
