#include "platform/kit/CGFunctions.h"

namespace kit {

framework::Ref<CGRectMBS> CGMakeRectMBS(float left, float top, float width, float height) {
  return framework::New<CGRectMBS>(left, top, width, height);
}

framework::Ref<CGPointMBS> CGMakePointMBS(float x, float y) { return framework::New<CGPointMBS>(x, y); }

framework::Ref<CGImageMBS> CGCreateImageMBS(const framework::Ref<framework::Picture>& picture,
                                            const framework::Ref<framework::Picture>& mask) {
  return framework::New<CGImageMBS>(picture->Pixels().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                    mask ? mask->Pixels() : QImage());
}

}  // namespace kit
