#pragma once

#include <QImage>

#include <cstdio>
#include <string_view>

namespace framework {

// JPEG files' pixels, written and read by the JPEG module (platform/jpeg, libjpeg behind it). The module is
// loaded for each picture and let go after it: the program reads one JPEG at every start (the control
// panel's picture) and writes one at a save, and would otherwise keep libjpeg in memory for the whole run.
// A module that cannot be loaded is reported with one line on standard error.
class JPEGCodec {
 public:
  // Writes the pixels (RGB32) to an open file as a JPEG file of that quality (1 to 100), progressive or
  // baseline. False when the module cannot be loaded or the encoder fails.
  static bool Encode(std::FILE* out, const QImage& pixels, int quality, bool progressive);
  // The pixels of a JPEG file's bytes, as RGB32, exactly as Qt's own JPEG reader gives them; a null image
  // when the bytes are not a JPEG file the decoder can read, or when the module cannot be loaded.
  static QImage Decode(std::string_view bytes);
  // Whether the bytes begin as a JPEG file does.
  static bool IsJPEG(std::string_view bytes);
};

}  // namespace framework
