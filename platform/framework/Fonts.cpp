#include "platform/framework/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace framework {

QFont FontFor(const String& name, int size) {
  QFont font;
  if (name == "System" || name == "SmallSystem" || name.empty()) {
    font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (name == "SmallSystem") font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
  } else {
    font = QFont(QString::fromStdString(name));
  }
  if (size > 0) font.setPixelSize(size);
  return font;
}

}  // namespace framework
