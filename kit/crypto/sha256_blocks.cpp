// SHA-256's compression with the x86-64 SHA instructions, where the CPU has them.
#include "kit/crypto/sha256_blocks.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace kit::crypto_detail {

namespace {

// Runs 64-byte blocks through SHA-256's 64 rounds with the x86 SHA instructions, changing the
// caller's eight state words in place. The compression doesn't test the CPU itself, so
// hasSha256Instructions() has to be asked first. In builds for other processors that check answers
// false and the compression does nothing. The constants are added to the message words four at a
// time through aligned loads, which is why the table is aligned to 16 bytes.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

}  // namespace

#if defined(__x86_64__)

bool hasSha256Instructions() {
  static const bool has = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
    // The SHA bit alone isn't enough: the byte shuffle and alignr need SSSE3, and the blend needs
    // SSE4.1.
    const bool ssse3 = (c & (1u << 9)) != 0;
    const bool sse41 = (c & (1u << 19)) != 0;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0) return false;
    return ssse3 && sse41 && (b & (1u << 29)) != 0;
  }();
  return has;
}

// Four rounds at a time: the state as ABEF and CDGH, the message schedule in four registers, each group's
// words made from the four before it.
__attribute__((target("sha,sse4.1,ssse3"))) void compressSha256Blocks(std::uint32_t (&state)[8],
                                                                      const unsigned char* data,
                                                                      std::size_t blocks) {
  // Reverses the bytes in each 32-bit word, as the message is big-endian: bytes 61 62 63 80 become
  // 0x61626380.
  const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  // The names give the lanes from high to low, so A, loaded from state[0], stands last in dcba.
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0]));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4]));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
  for (; blocks != 0; --blocks, data += 64) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    __m128i w[4];
#pragma clang loop unroll(full)
    for (int g = 0; g < 16; ++g) {
      // A ring of four: before this group is written, the slot still holds the words of group g -
      // 4.
      __m128i& words = w[g & 3];
      if (g < 4) {
        words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteOrder);
      } else {
        // For g = 4 this makes words 16 to 19 from words 0 to 15; the alignr on the next line
        // picks words 9 to 12, those seven places back.
        __m128i next = _mm_sha256msg1_epu32(words, w[(g - 3) & 3]);
        next = _mm_add_epi32(next, _mm_alignr_epi8(w[(g - 1) & 3], w[(g - 2) & 3], 4));
        words = _mm_sha256msg2_epu32(next, w[(g - 1) & 3]);
      }
      __m128i message =
          _mm_add_epi32(words, _mm_load_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * g])));
      // Each instruction does two rounds and returns the new ABEF, while the old ABEF serves as
      // the new CDGH. The variables therefore swap roles, and the second call swaps them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      // Brings the upper two words down, since the instruction reads only the lower two.
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }
  // Undoes the regrouping, so the state is stored as A to H again.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), hgfe);
}

#else

bool hasSha256Instructions() {
  return false;
}

void compressSha256Blocks(std::uint32_t (&)[8], const unsigned char*, std::size_t) {}

#endif

}  // namespace kit::crypto_detail
