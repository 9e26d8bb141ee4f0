/*
 * Holds an image's pixels as an enlargement and works out its whole and masked pixels only when
 * asked, once each, keeping them in mutable members.
 */
#include "platform/kit/CGImageMBS.h"

#include "platform/framework/Picture.h"

#include <utility>

namespace kit {

CGImageMBS::CGImageMBS(QImage pixels, QImage mask)
    : enlarged_(pixels), mask_(std::move(mask)), pixels_(std::move(pixels)) {}

CGImageMBS::CGImageMBS(pixels::Enlargement pixels, QImage mask)
    : enlarged_(std::move(pixels)), mask_(std::move(mask)) {}

const QImage& CGImageMBS::Unmasked() const {
  // An image made from an enlargement gets its whole pixels here at the first call.
  if (pixels_.isNull() && !enlarged_.isNull()) pixels_ = enlarged_.Pixels();
  return pixels_;
}

const QImage& CGImageMBS::Pixels() const {
  if (mask_.isNull()) return Unmasked();
  if (masked_.isNull() && !Unmasked().isNull()) masked_ = framework::Picture::Composed(Unmasked(), mask_);
  return masked_;
}

}  // namespace kit
