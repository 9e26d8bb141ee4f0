#pragma once

#include "platform/framework/Picture.h"
#include "platform/framework/Ref.h"

namespace kit {

// The picture in bitmap form: a new opaque picture of the same size without a mask, in which the
// picture shows through its mask onto white. What the mask hides comes out white, as a masked picture
// looks printed on paper; where the mask is grey the two are blended. Nil for nil.
framework::Ref<framework::Picture> BitmapMBS(const framework::Ref<framework::Picture>& picture);

}  // namespace kit
