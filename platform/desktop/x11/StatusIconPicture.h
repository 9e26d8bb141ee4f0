#pragma once

#include <QImage>
#include <QString>

namespace desktop {

// The status item's picture: a tray shows pictures, not words, so the title is drawn. Light letters on a
// dark rounded badge read the same on light and dark panels; highlighted, the colours swap, as a pressed
// item looks. Drawn for the exact size the tray asks for, so that no scaling blurs the letters.
QImage StatusIconPicture(const QString& title, int size, bool highlighted);

}  // namespace desktop
