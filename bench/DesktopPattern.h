#pragma once

#include <QImage>

namespace bench {

// A picture with the detail of a real desktop (gradients, edges, text) for captures and JPEG export.
QImage DesktopPattern(int width, int height);

}  // namespace bench
