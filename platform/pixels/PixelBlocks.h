#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The tests on a block of pixels that the row routines share: a picture is mostly runs of clear, wholly
// drawn or opaque pixels, and one vectorised test of a whole block tells those apart where a branch per
// pixel would not. Every routine of this library asks these, so that each question is answered once.
namespace pixels::blocks {

// Pixels in a block.
inline constexpr int kBlock = 16;

// Four pixels at once (GCC's and Clang's portable vectors): the tests compile to a few SIMD
// instructions on any target.
using Quad = uint32_t __attribute__((vector_size(16)));

inline Quad Load(const uint32_t* p) {
  Quad quad;
  std::memcpy(&quad, p, sizeof quad);
  return quad;
}

inline uint32_t OrLanes(Quad quad) { return quad[0] | quad[1] | quad[2] | quad[3]; }

// Whether every one of the block's pixels is opaque (alpha 255).
inline bool AllOpaque(const uint32_t* p) {
#if defined(__SSE2__)
  auto quad = [p](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
  const __m128i all = _mm_and_si128(_mm_and_si128(quad(0), quad(4)), _mm_and_si128(quad(8), quad(12)));
  return (_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
#else
  const Quad all = Load(p) & Load(p + 4) & Load(p + 8) & Load(p + 12);
  return (all[0] & all[1] & all[2] & all[3]) >> 24 == 255;
#endif
}

// Whether every one of the block's pixels is clear (alpha 0).
inline bool AllClear(const uint32_t* p) {
  const Quad any = Load(p) | Load(p + 4) | Load(p + 8) | Load(p + 12);
  return OrLanes(any) >> 24 == 0;
}

// One bit a pixel, lowest bit first: set where the pixel is drawn (alpha 1 or more). The edges of a
// row's runs are then found with a count of trailing zeros instead of a test per pixel.
inline uint32_t DrawnBits(const uint32_t* p) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto quad = [&](int i) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    return _mm_cmpeq_epi32(_mm_srli_epi32(four, 24), zero);
  };
  const __m128i clear =
      _mm_packs_epi16(_mm_packs_epi32(quad(0), quad(4)), _mm_packs_epi32(quad(8), quad(12)));
  return ~static_cast<uint32_t>(_mm_movemask_epi8(clear)) & ((1u << kBlock) - 1);
#else
  uint32_t bits = 0;
  for (int i = 0; i < kBlock; ++i) bits |= uint32_t{(p[i] >> 24) != 0} << i;
  return bits;
#endif
}

// A block copied to memory that another process (the X server) reads next. Plain stores, not streaming
// ones past the cache: the server reads the pixels right after, and finds them in the cache the two
// share; stored past it, the whole 800 x 800 picture came from memory, and the server's copy of it to the
// screen took longer than the program saved.
inline void CopyBlock(const uint32_t* source, uint32_t* target) {
  std::memcpy(target, source, sizeof(uint32_t) * kBlock);
}

}  // namespace pixels::blocks
