#include "platform/framework/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace framework {
namespace {

// A font's size in the unit it was given in: points, or pixels when it has no point size.
double SizeOf(const QFont& font) { return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize(); }

// The desktop's small UI font when its theme names one smaller than the UI font; most desktops without
// such a theme answer the UI font itself, and then the small font is the UI font scaled as the original
// platform's pair is (13 and 11 points), at least one size below it.
QFont SmallSystemFont(const QFont& system) {
  const QFont small = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
  if (SizeOf(small) < SizeOf(system)) return small;
  QFont scaled = system;
  if (system.pointSizeF() > 0)
    scaled.setPointSizeF(std::max(1.0, std::min(system.pointSizeF() * 11 / 13, system.pointSizeF() - 1)));
  else
    scaled.setPixelSize(std::max(
        1, std::min(static_cast<int>(std::lround(system.pixelSize() * 11.0 / 13)), system.pixelSize() - 1)));
  return scaled;
}

}  // namespace

QFont FontFor(const String& name, int size) {
  QFont font;
  if (name == "System" || name == "SmallSystem" || name.empty()) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (name == "SmallSystem") font = SmallSystemFont(font);
  } else {
    font = QFont(QString::fromStdString(name));
  }
  if (size > 0) font.setPixelSize(size);
  return font;
}

}  // namespace framework
