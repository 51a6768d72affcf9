// Base64 (RFC 4648 section 4) and its URL-safe form (section 5), strict in what they decode.
//
//   std::string text = kit::base64Encode(bytes);         // "TWFu" for "Man"
//   std::string back = kit::base64Decode(text);          // kit::FormatError on bad input
//   std::string token = kit::base64UrlEncode(digest);    // '-' and '_', no '=' by default
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

// Bytes are held in std::string (binary-safe); the span overloads take the same bytes.
std::string base64Encode(std::string_view bytes);
std::string base64Encode(std::span<const std::uint8_t> bytes);
// The padded text's length for `bytes` bytes, and the text written to `out` (exactly that many characters):
// for encoding into a buffer the caller owns, such as a JSON text made in place.
std::size_t base64EncodedSize(std::size_t bytes);
void base64EncodeTo(std::string_view bytes, char* out);

// Decodes padded base64. Refused with kit::FormatError: a character outside the alphabet (white
// space included), a length that is not a multiple of four, misplaced or missing '=', and unused
// trailing bits that are not zero (so every text has one decoding and one encoding).
std::string base64Decode(std::string_view text);

// The URL-safe alphabet ('-' and '_'); padding only when asked for.
std::string base64UrlEncode(std::string_view bytes, bool pad = false);
std::string base64UrlEncode(std::span<const std::uint8_t> bytes, bool pad = false);

// Decodes URL-safe base64 with or without padding; when '=' is present it must be complete and
// correct. Otherwise the same rules as base64Decode.
std::string base64UrlDecode(std::string_view text);

}  // namespace kit
