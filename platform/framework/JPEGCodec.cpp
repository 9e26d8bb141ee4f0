/*
 * Encodes and decodes JPEG pixels by loading the JPEG module for each call, finding its function
 * by name, and releasing the module when the call returns. Find reports a module or function that
 * cannot be found on standard error. Decode lets the module ask for row memory through a callback
 * that allocates the QImage.
 */
#include "platform/framework/JPEGCodec.h"

#include "platform/framework/LoadedModule.h"
#include "platform/jpeg/JPEGModule.h"

#include <iostream>

namespace framework {
namespace {

constexpr const char* kModuleName = "liborbilux_jpeg.so";

// The module with the function asked for, or nothing, reported.
template <class Function>
Function Find(const LoadedModule& module, const char* name) {
  // When the module opened but lacks the function, the message names the function; otherwise it
  // gives the loader's reason.
  const auto function = reinterpret_cast<Function>(module.Symbol(name));
  if (!function) {
    std::cerr << "orbilux: the JPEG module cannot be loaded ("
              << (module.IsOpen() ? std::string("it has no ") + name : module.Error()) << ")" << std::endl;
  }
  return function;
}

}  // namespace

bool JPEGCodec::Encode(std::FILE* out, const QImage& pixels, int quality, bool progressive) {
  // Other formats are refused before the module is loaded.
  if (pixels.format() != QImage::Format_RGB32) return false;
  // The module must outlive the call to encode, so it is a local that is destroyed only after the
  // return value is computed.
  const LoadedModule module(kModuleName);
  const auto encode = Find<decltype(&orbilux_jpeg_encode)>(module, "orbilux_jpeg_encode");
  return encode && encode(out, pixels.constBits(), pixels.width(), pixels.height(),
                          static_cast<int>(pixels.bytesPerLine()), quality, progressive);
}

QImage JPEGCodec::Decode(std::string_view bytes) {
  const LoadedModule module(kModuleName);
  const auto decode = Find<decltype(&orbilux_jpeg_decode)>(module, "orbilux_jpeg_decode");
  if (!decode) return {};
  QImage pixels;
  // The decoder calls this once it knows the size. The callback allocates the image through the
  // context pointer and returns its rows and stride, or null when allocation fails.
  const JPEGRowsFor rowsFor = [](void* context, int width, int height, int* bytesPerLine) -> unsigned char* {
    QImage& image = *static_cast<QImage*>(context);
    image = QImage(width, height, QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    *bytesPerLine = static_cast<int>(image.bytesPerLine());
    return image.bits();
  };
  // The address of pixels is the context the callback writes into.
  if (!decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rowsFor, &pixels))
    return {};
  return pixels;
}

bool JPEGCodec::IsJPEG(std::string_view bytes) {
  // Every JPEG file starts with the start-of-image marker, and a marker follows it at once.
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

}  // namespace framework
