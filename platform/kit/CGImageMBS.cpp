#include "platform/kit/CGImageMBS.h"

#include "platform/framework/Picture.h"

#include <utility>

namespace kit {

CGImageMBS::CGImageMBS(QImage pixels, QImage mask) : pixels_(std::move(pixels)), mask_(std::move(mask)) {}

const QImage& CGImageMBS::Pixels() const {
  if (mask_.isNull()) return pixels_;
  if (masked_.isNull() && !pixels_.isNull()) masked_ = framework::Picture::Composed(pixels_, mask_);
  return masked_;
}

}  // namespace kit
