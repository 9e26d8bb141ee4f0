// The JPEG module: the framework's JPEG encoder and decoder on libjpeg.
#include "platform/jpeg/JPEGModule.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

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

bool LittleEndian() {
  const std::uint16_t word = 1;
  return *reinterpret_cast<const unsigned char*>(&word) == 1;
}

}  // namespace

// Kept free of objects with destructors: an encoder error jumps straight back to the setjmp here.
extern "C" bool orbilux_jpeg_encode(std::FILE* out, const unsigned char* pixels, int width, int height,
                                    int bytesPerLine, int quality, bool progressive) {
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
  info.in_color_space = LittleEndian() ? JCS_EXT_BGRX : JCS_EXT_XRGB;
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

// Decodes as Qt's own JPEG reader does at its default quality (the exact integer transform, smooth
// upsampling), so that a picture looks the same whichever reads it: colour to opaque RGB, grey to equal
// channels, CMYK (as stored by the programs that write it, inverted) by Qt's rule, k * c / 255. Kept free of
// objects with destructors, as the encoder.
extern "C" bool orbilux_jpeg_decode(const unsigned char* bytes, std::size_t size, JPEGRowsFor rowsFor,
                                    void* context) {
  jpeg_decompress_struct info;
  ErrorTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = TrapError;
  trap.manager.output_message = NoMessages;
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  const bool colour = info.num_components == 3;
  if (colour) info.out_color_space = LittleEndian() ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  jpeg_start_decompress(&info);
  const int components = info.output_components;
  if (!colour && components != 1 && components != 4) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  int bytesPerLine = 0;
  unsigned char* rows = rowsFor(context, static_cast<int>(info.output_width),
                                static_cast<int>(info.output_height), &bytesPerLine);
  if (!rows) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Grey and CMYK come a row at a time into the decoder's own memory, freed with it.
  JSAMPARRAY samples =
      colour ? nullptr
             : (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                         info.output_width * static_cast<JDIMENSION>(components), 1);
  while (info.output_scanline < info.output_height) {
    unsigned char* row = rows + static_cast<size_t>(info.output_scanline) * bytesPerLine;
    if (colour) {
      jpeg_read_scanlines(&info, &row, 1);
      continue;
    }
    jpeg_read_scanlines(&info, samples, 1);
    auto* out = reinterpret_cast<std::uint32_t*>(row);
    const unsigned char* in = samples[0];
    for (JDIMENSION x = 0; x < info.output_width; ++x, in += components) {
      std::uint32_t r = in[0], g = in[0], b = in[0];
      if (components == 4) {
        const std::uint32_t k = in[3];
        r = k * in[0] / 255;
        g = k * in[1] / 255;
        b = k * in[2] / 255;
      }
      out[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}
