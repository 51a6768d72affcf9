// The careful JSON parser: byte by byte, it builds the same value as the fast parser and names the first
// fault of a refused text by its position. parseStrict hands it every text the fast parser refuses, so
// its rules decide what is accepted (numbers beyond the 64-bit range become reals, a byte order mark is
// skipped) and how a refusal reads.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "kit/json/json.h"
#include "kit/json/json_nodes.h"

namespace kit::json::detail {

// kit::FormatError "<context>: invalid JSON at byte <n>: <reason>" on the first fault.
Json parseCarefully(std::string_view text, std::string_view context);

// "<context>: " or nothing for an empty context.
std::string contextPrefix(std::string_view context);

// Whether a number literal has more than 15 significant digits (leading and trailing zeros of its
// mantissa not counted), so that its double may not be the number written.
bool exceedsDoubleDigits(std::string_view literal);

// The value of an integer literal [first, last) (an optional '-', then digits): an int64, or above that
// range an unsigned one up to 2^64 - 1; nothing beyond, where the literal reads as a real.
// Both parsers read every integer through it (inline: it is on the fast parser's path).
inline std::optional<Json> integerOfLiteral(const char* first, const char* last, bool negative) {
  std::int64_t i = 0;
  auto [ptr, ec] = std::from_chars(first, last, i);
  if (ec == std::errc() && ptr == last) return Json(i);
  std::uint64_t u = 0;
  if (!negative) {
    auto [uptr, uec] = std::from_chars(first, last, u);
    if (uec == std::errc() && uptr == last) return JsonAccess::unsignedInteger(u);
  }
  return std::nullopt;
}

}  // namespace kit::json::detail
