#pragma once

#include "platform/framework/FolderItem.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Ref.h"

#include <cstdint>

namespace kit {

// Writes a picture as a JPEG file. Set the properties, then Export.
// - Progressive: a progressive JPEG (the image builds up in passes), else a baseline one.
// - Quality: 1 to 100 as the JPEG encoder counts it; above 100 means its best (100), below 1 its least.
// - Picture: the pixels written; JPEG keeps no transparency, so a mask or alpha channel is ignored and
//   each pixel's own colour is written (give a BitmapMBS form to control what hidden parts look like).
// - File: the target. An existing file is never replaced: when the name is taken, the picture goes under
//   the same name with "-2", "-3", ... before the extension (the first that is free).
class JPEGExporterMBS {
 public:
  bool Progressive = false;
  int32_t Quality = 75;
  framework::Ref<framework::Picture> Picture;
  framework::Ref<framework::FolderItem> File;

  // Answers whether the file was written. Never throws: a missing picture or file, or a file that cannot
  // be written, answers False and leaves nothing behind. The file appears under its name only whole.
  bool Export();

  // The quality the encoder is given for a requested quality.
  static int EncoderQuality(int32_t requested);
};

}  // namespace kit
