// Base64 and base64url encoding and strict decoding.
#include "kit/crypto/base64.h"

#include <array>
#include <cstring>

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

// Writes the encodedSize(size, pad) characters of the text to `out`.
void encodeTo(const unsigned char* data, std::size_t size, std::string_view alphabet, bool pad, char* out) {
  const PairTable& pairs = alphabet == kStandard ? kStandardPairs : kUrlPairs;
  std::size_t i = 0;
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
