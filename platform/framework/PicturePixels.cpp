/*
 * Makes held enlargement pixels on first read, then drops the enlargement.
 */
#include "platform/framework/PicturePixels.h"

namespace framework {

const QImage& PicturePixels::Read() {
  if (!held_.isNull()) {
    pixels_ = held_.Pixels();
    held_ = pixels::Enlargement();
  }
  return pixels_;
}

}  // namespace framework
