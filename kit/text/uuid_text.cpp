// The UUID text check.
#include "kit/text/uuid_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kit {
namespace {

// The hex digits by byte: one look-up per character.
constexpr std::array<bool, 256> kHexDigit = [] {
  std::array<bool, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (int c = 'a'; c <= 'f'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (int c = 'A'; c <= 'F'; ++c) table[static_cast<std::size_t>(c)] = true;
  return table;
}();

// Whether the bytes [from, to) are all hex digits; fixed ranges, which the compiler unrolls.
bool hexRange(std::string_view text, std::size_t from, std::size_t to) {
  bool all = true;
  for (std::size_t i = from; i < to; ++i) all &= kHexDigit[static_cast<unsigned char>(text[i])];
  return all;
}

}  // namespace

bool isUuid(std::string_view text) {
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
    return false;
  return hexRange(text, 0, 8) && hexRange(text, 9, 13) && hexRange(text, 14, 18) && hexRange(text, 19, 23) &&
         hexRange(text, 24, 36);
}

bool isLowerCaseUuid(std::string_view text) {
  return isUuid(text) && std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'F'; });
}

bool isVersionedUuid(std::string_view text) {
  if (!isUuid(text) || text[14] < '1' || text[14] > '8') return false;
  const char variant = text[19];
  return variant == '8' || variant == '9' || variant == 'a' || variant == 'b' || variant == 'A' ||
         variant == 'B';
}

}  // namespace kit
