/*
 * Encodes a picture's pixels, first converted to 32-bit RGB, as a JPEG into a staged file that is
 * placed under a free name only after the encoding succeeds.
 */
#include "platform/kit/JPEGExporterMBS.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/JPEGCodec.h"
#include "platform/framework/StagedFile.h"

#include <QImage>

namespace kit {

// Clamps into 1..100: 150 gives 100, 0 or -5 gives 1, and 80 stays 80.
int JPEGExporterMBS::EncoderQuality(int32_t requested) {
  if (requested > 100) return 100;
  if (requested < 1) return 1;
  return requested;
}

bool JPEGExporterMBS::Export() {
  if (!Picture || !File || Picture->Width() <= 0 || Picture->Height() <= 0) return false;
  const QImage& source = Picture->Pixels();
  // Converts only when the picture is in another format; a failed conversion gives a null image,
  // which the next line refuses.
  const QImage pixels =
      source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  if (pixels.isNull()) return false;

  try {
    framework::StagedFile file(File->Path(), framework::StagedFile::Placing::AsNew);
    // libjpeg comes with the JPEG module for this one file only.
    if (!framework::JPEGCodec::Encode(file.Stream(), pixels, EncoderQuality(Quality), Progressive))
      return false;
    // Reached only after a successful encode, so an early return or a caught IOException never
    // places the file here.
    file.PlaceAsNew();
    return true;
  } catch (const framework::IOException&) {
    return false;
  }
}

}  // namespace kit
