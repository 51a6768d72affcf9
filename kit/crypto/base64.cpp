// Base64 and base64url encoding and strict decoding.
#include "kit/crypto/base64.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "kit/core/errors.h"

namespace kit {
namespace {

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Character -> 6-bit value, or -1 outside the alphabet.
using DecodeTable = std::array<std::int8_t, 256>;

constexpr DecodeTable tableOf(std::string_view alphabet) {
  DecodeTable table{};
  table.fill(-1);
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  }
  return table;
}

constexpr DecodeTable kStandardTable = tableOf(kStandard);
constexpr DecodeTable kUrlTable = tableOf(kUrl);

std::size_t encodedSize(std::size_t size, bool pad) {
  const std::size_t rest = size % 3;
  return size / 3 * 4 + (rest == 0 ? 0 : pad ? 4 : rest + 1);
}

// Every 12-bit value's two characters, so that three bytes take two look-ups.
using PairTable = std::array<std::array<char, 2>, 4096>;

constexpr PairTable pairsOf(std::string_view alphabet) {
  PairTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {alphabet[i >> 6], alphabet[i & 0x3F]};
  return table;
}

constexpr PairTable kStandardPairs = pairsOf(kStandard);
constexpr PairTable kUrlPairs = pairsOf(kUrl);

#if defined(__x86_64__)
// 24 bytes to 32 characters per step with AVX2 (the reshuffle and translation of Muła and Lemire's
// "Faster Base64 Encoding and Decoding Using AVX2 Instructions"), while a 32-byte load at data + i - 4 stays
// inside the data. Returns the bytes it took, a multiple of 3; the caller encodes the rest.
__attribute__((target("avx2"))) std::size_t encodeAvx2(const unsigned char* data, std::size_t size, bool url,
                                                       char* out) {
  std::size_t i = 24;  // the first load needs 4 bytes before its group: the caller's loop writes the first 24
  if (size < 28 + i) return 0;
  // Per 6-bit value: the offset to its character, chosen by range (0..25, 26..51, 52..61, 62, 63).
  const __m256i offsets =
      url ? _mm256_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -17, 32, 0, 0, 65, 71, -4, -4,
                             -4, -4, -4, -4, -4, -4, -4, -4, -17, 32, 0, 0)
          : _mm256_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0, 65, 71, -4, -4,
                             -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0);
  const __m256i shuffle = _mm256_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1, 14, 15, 13, 14,
                                          11, 12, 10, 11, 8, 9, 7, 8, 5, 6, 4, 5);
  for (; i + 28 <= size; i += 24) {
    // Lane 0 holds bytes i..i+11 at its positions 4..15, lane 1 bytes i+12..i+23 at its positions 0..11.
    __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i - 4));
    in = _mm256_shuffle_epi8(in, shuffle);
    const __m256i t0 = _mm256_and_si256(in, _mm256_set1_epi32(0x0FC0FC00));
    const __m256i t1 = _mm256_mulhi_epu16(t0, _mm256_set1_epi32(0x04000040));
    const __m256i t2 = _mm256_and_si256(in, _mm256_set1_epi32(0x003F03F0));
    const __m256i t3 = _mm256_mullo_epi16(t2, _mm256_set1_epi32(0x01000010));
    const __m256i values = _mm256_or_si256(t1, t3);
    __m256i range = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
    range = _mm256_sub_epi8(range, _mm256_cmpgt_epi8(values, _mm256_set1_epi8(25)));
    const __m256i text = _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (i / 3) * 4), text);
  }
  return i;
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

// Writes the encodedSize(size, pad) characters of the text to `out`.
void encodeTo(const unsigned char* data, std::size_t size, std::string_view alphabet, bool pad, char* out) {
  const PairTable& pairs = alphabet == kStandard ? kStandardPairs : kUrlPairs;
  std::size_t i = 0;
#if defined(__x86_64__)
  if (hasAvx2()) {
    const std::size_t vectored = encodeAvx2(data, size, alphabet != kStandard, out);
    if (vectored > 0) {
      // The first 24 bytes, which the vector loop leaves (its loads reach 4 bytes back).
      for (; i < 24; i += 3) {
        const std::uint32_t group =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        std::memcpy(out + i / 3 * 4, pairs[group >> 12].data(), 2);
        std::memcpy(out + i / 3 * 4 + 2, pairs[group & 0xFFF].data(), 2);
      }
      i = vectored;
      out += vectored / 3 * 4;
    }
  }
#endif
  for (; i + 3 <= size; i += 3, out += 4) {
    const std::uint32_t group =
        (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
    std::memcpy(out, pairs[group >> 12].data(), 2);
    std::memcpy(out + 2, pairs[group & 0xFFF].data(), 2);
  }
  const char* a = alphabet.data();
  const std::size_t rest = size - i;
  if (rest > 0) {
    std::uint32_t group = std::uint32_t{data[i]} << 16;
    if (rest == 2) group |= std::uint32_t{data[i + 1]} << 8;
    *out++ = a[(group >> 18) & 0x3F];
    *out++ = a[(group >> 12) & 0x3F];
    if (rest == 2) *out++ = a[(group >> 6) & 0x3F];
    if (pad) {
      *out++ = '=';
      if (rest == 1) *out++ = '=';
    }
  }
}

std::string encode(const unsigned char* data, std::size_t size, std::string_view alphabet, bool pad) {
  std::string out(encodedSize(size, pad), '\0');
  encodeTo(data, size, alphabet, pad, out.data());
  return out;
}

std::string encode(std::string_view bytes, std::string_view alphabet, bool pad) {
  return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), alphabet, pad);
}

[[noreturn]] void fail(std::string_view name, const std::string& what) {
  throw FormatError("invalid " + std::string(name) + ": " + what);
}

std::string decode(std::string_view text, const DecodeTable& table, bool padRequired, std::string_view name) {
  const std::size_t size = text.size();
  std::size_t padding = 0;
  while (padding < size && padding < 3 && text[size - 1 - padding] == '=') ++padding;
  if (padding > 2 || (padding > 0 && size % 4 != 0)) fail(name, "bad padding");
  if (padRequired && size % 4 != 0) fail(name, "length " + std::to_string(size) + " is not a multiple of 4");
  const std::size_t length = size - padding;
  if (length % 4 == 1) fail(name, "length " + std::to_string(size) + " cannot be decoded");

  // Whole groups of four characters first, three bytes each, written in place.
  const std::size_t whole = length / 4;
  const std::size_t rest = length % 4;
  std::string out(whole * 3 + (rest == 0 ? 0 : rest - 1), '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  char* at = out.data();
  for (std::size_t q = 0; q < whole; ++q, in += 4, at += 3) {
    const int a = table[in[0]], b = table[in[1]], c = table[in[2]], d = table[in[3]];
    if ((a | b | c | d) < 0) {
      for (std::size_t i = 0; i < 4; ++i) {
        if (table[in[i]] < 0) fail(name, "bad character at byte " + std::to_string(q * 4 + i + 1));
      }
    }
    const auto group = static_cast<std::uint32_t>((a << 18) | (b << 12) | (c << 6) | d);
    at[0] = static_cast<char>(group >> 16);
    at[1] = static_cast<char>(group >> 8);
    at[2] = static_cast<char>(group);
  }
  std::uint32_t group = 0;
  for (std::size_t i = 0; i < rest; ++i) {
    const std::int8_t value = table[in[i]];
    if (value < 0) fail(name, "bad character at byte " + std::to_string(whole * 4 + i + 1));
    group = (group << 6) | static_cast<std::uint32_t>(value);
  }
  if (rest == 2) {
    if ((group & 0x0F) != 0) fail(name, "unused trailing bits are not zero");
    at[0] = static_cast<char>(group >> 4);
  } else if (rest == 3) {
    if ((group & 0x03) != 0) fail(name, "unused trailing bits are not zero");
    at[0] = static_cast<char>(group >> 10);
    at[1] = static_cast<char>(group >> 2);
  }
  return out;
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out(encodedSize(bytes.size(), true), '\0');
  base64EncodeTo(bytes, out.data());
  return out;
}

std::size_t base64EncodedSize(std::size_t bytes) {
  return encodedSize(bytes, true);
}

void base64EncodeTo(std::string_view bytes, char* out) {
  encodeTo(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), kStandard, true, out);
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  return encode(bytes.data(), bytes.size(), kStandard, true);
}

std::string base64Decode(std::string_view text) {
  return decode(text, kStandardTable, true, "base64");
}

std::string base64UrlEncode(std::string_view bytes, bool pad) {
  return encode(bytes, kUrl, pad);
}

std::string base64UrlEncode(std::span<const std::uint8_t> bytes, bool pad) {
  return encode(bytes.data(), bytes.size(), kUrl, pad);
}

std::string base64UrlDecode(std::string_view text) {
  return decode(text, kUrlTable, false, "base64url");
}

}  // namespace kit
