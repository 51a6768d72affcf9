// The UUID text check.
#include "kit/text/uuid_text.h"

#include <cstddef>

namespace kit {
namespace {

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isDashAt(std::size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

bool isUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isDashAt(i) ? text[i] != '-' : !isHexDigit(text[i])) return false;
  }
  return true;
}

bool isVersionedUuid(std::string_view text) {
  if (!isUuid(text) || text[14] < '1' || text[14] > '8') return false;
  const char variant = text[19];
  return variant == '8' || variant == '9' || variant == 'a' || variant == 'b' || variant == 'A' ||
         variant == 'B';
}

}  // namespace kit
