// simdjson refuses integers beyond the 64-bit ranges, which JSON allows and which are read as reals (as
// JavaScript writes large numbers: 188949885827745513472). The same text with ".0" after each such integer
// reads to the same values; the fast parser's readers retry with it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::json::detail {

// Room the rewritten text keeps past its end (at least the fast parser's padding, so it is parsed in place).
inline constexpr std::size_t kWideningSlack = 64;

// Writes the rewritten text to `out`; returns false when there is no such integer. `out` is the caller's
// buffer, kept from call to call (fresh memory is dear).
bool withLargeIntegersAsReals(std::string_view text, std::string& out);

}  // namespace kit::json::detail
