#pragma once

#include "platform/framework/Picture.h"
#include "platform/framework/Ref.h"
#include "platform/kit/CGImageMBS.h"
#include "platform/kit/CGPointMBS.h"
#include "platform/kit/CGRectMBS.h"

namespace kit {

framework::Ref<CGRectMBS> CGMakeRectMBS(float left, float top, float width, float height);
framework::Ref<CGPointMBS> CGMakePointMBS(float x, float y);

// The picture seen through the mask: where the mask is black the picture shows, where it is white the
// image is clear and leaves the window as it was; greys show the picture partly. A nil mask shows the
// whole picture; pixels beyond the mask's size show too. A nil picture throws NilObjectException.
framework::Ref<CGImageMBS> CGCreateImageMBS(const framework::Ref<framework::Picture>& picture,
                                            const framework::Ref<framework::Picture>& mask);

}  // namespace kit
