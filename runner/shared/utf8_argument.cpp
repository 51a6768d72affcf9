// Strict UTF-16 <-> UTF-8 conversion of arguments and texts, over kit's one UTF-8 reader and writer.
#include "runner/shared/utf8_argument.h"

#include <string_view>

#include "kit/text/utf8.h"

namespace talvaris::runner {
namespace {

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string ToUtf8(const char16_t* text) {
  if (text == nullptr) return {};
  // When the count stops at the limit, no zero has been met yet, so reading the unit at that
  // index, as the check for a split pair does, stays within a zero-terminated text.
  std::size_t length = 0;
  while (length < kMaxArgumentUnits && text[length] != 0) ++length;
  // A pair split by the cut would leave half a character: the cut goes before it.
  if (length == kMaxArgumentUnits && isHighSurrogate(text[length - 1]) && isLowSurrogate(text[length]))
    --length;
  std::string out;
  // Three bytes per unit is the upper bound: a single unit needs at most three, and a surrogate
  // pair needs four for its two units.
  out.reserve(length * 3);
  for (std::size_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    if (isHighSurrogate(unit)) {
      if (i + 1 >= length || !isLowSurrogate(text[i + 1])) return {};
      // Each half carries ten bits: 0xD83D and 0xDE00 give 0x3D << 10 = 0xF400, plus 0x200, plus
      // 0x10000, which is 0x1F600.
      kit::text::appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                     (static_cast<char32_t>(text[i + 1]) - 0xDC00));
      ++i;
    } else if (isLowSurrogate(unit)) {
      return {};
    } else {
      kit::text::appendUtf8(out, unit);
    }
  }
  return out;
}

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes; four bytes become two units.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const kit::text::Utf8Sequence sequence = kit::text::utf8SequenceAt(text, i);
    if (!sequence.wellFormed) return {};
    char32_t code = sequence.codePoint;
    if (code >= 0x10000) {
      // The reverse of the step in ToUtf8: 0x1F600 becomes 0xF600, whose upper bits 0x3D give
      // 0xD83D and lower bits 0x200 give 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += sequence.length;
  }
  return out;
}

}  // namespace talvaris::runner
