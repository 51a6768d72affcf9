// The one check of an id's text.
#include "src/core/ids.h"

#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris::ids_detail {

std::optional<std::string> checkedIdText(std::string_view text) {
  return kit::text::trimmedOrNone(text);
}

std::optional<std::string> checkedUuidText(std::string_view text) {
  const std::string_view trimmed = kit::text::trim(text);
  // Tested after trimming, so a UUID with blanks around it passes and is returned without them.
  if (!kit::isUuid(trimmed)) return std::nullopt;
  return std::string(trimmed);
}

namespace {
// Neither blank nor the start of a longer UTF-8 sequence: nothing to trim at that end.
bool isVisibleAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Bytes from 0x80 up are left to the full trim, as they may belong to Unicode whitespace such as
  // U+00A0 (C2 A0).
  return byte > 0x20 && byte < 0x7f;
}
}  // namespace

std::optional<IdSpan> checkedIdSpan(std::string_view text) {
  // With visible ASCII at both ends the whole text is the span; blanks inside an id are kept.
  if (!text.empty() && isVisibleAscii(text.front()) && isVisibleAscii(text.back()))
    return IdSpan{0, text.size()};
  const std::string_view trimmed = kit::text::trim(text);
  if (trimmed.empty()) return std::nullopt;
  // The trimmed view points into `text`, so the pointer difference is the offset: " ab " gives
  // offset 1, size 2.
  return IdSpan{static_cast<std::size_t>(trimmed.data() - text.data()), trimmed.size()};
}

std::optional<IdSpan> checkedUuidSpan(std::string_view text) {
  // A bare UUID needs no trimming and spans the whole text.
  if (kit::isUuid(text)) return IdSpan{0, text.size()};
  const std::string_view trimmed = kit::text::trim(text);
  if (!kit::isUuid(trimmed)) return std::nullopt;
  return IdSpan{static_cast<std::size_t>(trimmed.data() - text.data()), trimmed.size()};
}

// Copies the views into strings, as the error outlives the caller's text.
void throwInvalidId(std::string_view argumentName, std::string_view text, std::string_view message) {
  throw KernelArgumentError(std::string(argumentName), std::string(text), std::string(message));
}

}  // namespace talvaris::ids_detail
