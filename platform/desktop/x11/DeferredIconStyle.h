#pragma once

#include <QProxyStyle>

// The application's style: the one Qt picked (for the desktop, or the user's -style or QT_STYLE_OVERRIDE),
// given by its name, except that the icons of toolbar extension buttons are read from their files only
// when first drawn. Every menu bar makes such a button (the » that shows when the bar is too narrow for
// its menus) and asks for its icon at once; reading it would bring libpng's decoder and every image
// plug-in of Qt (and libjpeg with one of them) into every start, although the button hardly ever shows.
// Drawn, the icon is the style's own, pixel for pixel.
class DeferredIconStyle : public QProxyStyle {
 public:
  explicit DeferredIconStyle(const QString& name) : QProxyStyle(name) {}

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
