#pragma once

// The two functions the JPEG module exports (see framework::JPEGCodec, which loads the module).
#include <cstddef>
#include <cstdio>

// Encodes 32-bit pixels (Qt's RGB32 layout) into an open file.
extern "C" bool orbilux_jpeg_encode(std::FILE* out, const unsigned char* pixels, int width, int height,
                                    int bytesPerLine, int quality, bool progressive);
// Decodes a JPEG file's bytes into 32-bit pixels 0xffRRGGBB, each a native word. rowsFor is called once the
// size is known and answers where the rows go (and how far apart they are), or null to give up.
using JPEGRowsFor = unsigned char* (*)(void* context, int width, int height, int* bytesPerLine);
extern "C" bool orbilux_jpeg_decode(const unsigned char* bytes, std::size_t size, JPEGRowsFor rowsFor,
                                    void* context);
