/*
 * Makes the kit's rectangles, points and images for a context. An image takes the picture's
 * pixels, or the enlargement it holds, together with the mask's pixels, if any, as they are at the
 * call.
 */
#include "platform/kit/CGFunctions.h"

#include <utility>

namespace kit {

framework::Ref<CGRectMBS> CGMakeRectMBS(float left, float top, float width, float height) {
  return framework::New<CGRectMBS>(left, top, width, height);
}

framework::Ref<CGPointMBS> CGMakePointMBS(float x, float y) { return framework::New<CGPointMBS>(x, y); }

framework::Ref<CGImageMBS> CGCreateImageMBS(const framework::Ref<framework::Picture>& picture,
                                            const framework::Ref<framework::Picture>& mask) {
  QImage maskPixels = mask ? mask->Pixels() : QImage();
  // A magnified capture goes to the context as the capture and its enlargement.
  if (const pixels::Enlargement* enlarged = picture->HeldEnlargement())
    return framework::New<CGImageMBS>(*enlarged, std::move(maskPixels));
  // Plain pixels are converted here to premultiplied ARGB32, the format every image holds.
  return framework::New<CGImageMBS>(picture->Pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                    std::move(maskPixels));
}

}  // namespace kit
