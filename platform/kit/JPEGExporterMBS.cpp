#include "platform/kit/JPEGExporterMBS.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/StagedFile.h"

#include <QImage>
#include <QtGlobal>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace kit {
namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg's own error exit ends the process; this one returns to the encoder's caller instead.
[[noreturn]] void TrapError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void NoMessages(j_common_ptr) {}

// Encodes 32-bit pixels (Qt's RGB32 layout) into an open file. Kept free of objects with destructors:
// an encoder error jumps straight back to the setjmp here.
bool Encode(std::FILE* out, const unsigned char* pixels, int width, int height, int bytesPerLine, int quality,
            bool progressive) {
  jpeg_compress_struct info;
  ErrorTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = TrapError;
  trap.manager.output_message = NoMessages;
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  // Qt keeps RGB32 as native 32-bit words 0xffRRGGBB: the bytes in memory depend on the byte order.
  info.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<size_t>(info.next_scanline) * bytesPerLine);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

int JPEGExporterMBS::EncoderQuality(int32_t requested) {
  if (requested > 100) return 100;
  if (requested < 1) return 1;
  return requested;
}

bool JPEGExporterMBS::Export() {
  if (!Picture || !File || Picture->Width() <= 0 || Picture->Height() <= 0) return false;
  const QImage& source = Picture->Pixels();
  const QImage pixels =
      source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  if (pixels.isNull()) return false;

  try {
    framework::StagedFile file(File->Path(), framework::StagedFile::Placing::AsNew);
    if (!Encode(file.Stream(), pixels.constBits(), pixels.width(), pixels.height(),
                static_cast<int>(pixels.bytesPerLine()), EncoderQuality(Quality), Progressive))
      return false;
    file.PlaceAsNew();
    return true;
  } catch (const framework::IOException&) {
    return false;
  }
}

}  // namespace kit
