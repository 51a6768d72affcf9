// Unicode trimming with ICU's White_Space property.
#include "kit/text/trim.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace kit::text {
namespace {

// ICU's UTF-8 macros index with int32_t; trimming looks only at the ends, so a longer text is scanned in
// a window of that size at the end being trimmed.
constexpr std::size_t maxWindow = INT32_MAX;

int32_t lengthOf(std::string_view text) {
  return static_cast<int32_t>(text.size());
}

}  // namespace

std::string_view trimStart(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = lengthOf(text.substr(0, maxWindow));
  int32_t pos = 0;
  while (pos < length) {
    int32_t next = pos;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    pos = next;
  }
  return text.substr(static_cast<std::size_t>(pos));
}

std::string_view trimEnd(std::string_view text) {
  const std::size_t skipped = text.size() > maxWindow ? text.size() - maxWindow : 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data() + skipped);
  int32_t end = lengthOf(text.substr(skipped));
  while (end > 0) {
    int32_t previous = end;
    UChar32 c;
    U8_PREV(bytes, 0, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(0, skipped + static_cast<std::size_t>(end));
}

std::string_view trim(std::string_view text) {
  return trimEnd(trimStart(text));
}

bool isBlank(std::string_view text) {
  return trimStart(text).empty();
}

std::optional<std::string> trimmedOrNone(std::string_view text) {
  const std::string_view trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace kit::text
