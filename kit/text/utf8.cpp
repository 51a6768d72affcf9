// Hand-written strict UTF-8 decoding (Unicode table 3-7) behind the length, repair and slicing helpers.
#include "kit/text/utf8.h"

#include <cstdint>
#include <cstring>

namespace kit::text {
namespace {

using Step = Utf8Sequence;

// Needs pos < text.size(). The length is at least 1 even for an ill-formed sequence, so the loops
// below that add it always move on.
Step decodeAt(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {.length = 1, .wellFormed = true, .codePoint = lead};
  std::size_t need = 0;
  char32_t cp = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only start overlong forms and F5 upwards lies beyond U+10FFFF. Like a stray
  // continuation byte, they fall through to the last branch as a fault of one byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return {.length = 1, .wellFormed = false, .faultOffset = 0};
  }
  for (std::size_t i = 1; i <= need; ++i) {
    // The text ends inside the sequence: E2 82 at the end gives length 2 and faultOffset 2.
    if (pos + i >= text.size()) return {.length = i, .wellFormed = false, .faultOffset = i};
    const unsigned char b = byte(pos + i);
    // The offending byte is not counted in the length, so decoding resumes on it: E2 41 gives
    // length 1 and the "A" survives.
    if (b < low || b > high) return {.length = i, .wellFormed = false, .faultOffset = i};
    // Only the second byte has a narrowed range; later ones take the full 80..BF.
    low = 0x80;
    high = 0xBF;
    // Each continuation byte adds six bits: C5 82 gives 0x05 << 6 | 0x02 = U+0142.
    cp = (cp << 6) | (b & 0x3F);
  }
  return {.length = need + 1, .wellFormed = true, .codePoint = cp};
}

// Code points above U+FFFF take a surrogate pair. An ill-formed sequence counts as 1, the size of
// the U+FFFD that appendStep writes for it.
std::size_t unitsOf(const Step& step) {
  return step.wellFormed && step.codePoint > 0xFFFF ? 2 : 1;
}

void appendStep(std::string& out, std::string_view text, std::size_t pos, const Step& step) {
  if (step.wellFormed) {
    out.append(text.substr(pos, step.length));
  } else {
    out.append("\xEF\xBF\xBD");
  }
}

}  // namespace

Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t pos) {
  return decodeAt(text, pos);
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t pos) {
  const Step step = decodeAt(text, pos);
  // 0 marks an ill-formed sequence, as real lengths run from 1 to 4.
  return step.wellFormed ? step.length : 0;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    // ASCII eight bytes at a time.
    std::uint64_t word = 0;
    // The mask tests the top bit of all eight bytes, so byte order does not matter, and memcpy
    // allows any alignment.
    while (pos + 8 <= text.size() &&
           (std::memcpy(&word, text.data() + pos, 8), (word & 0x8080808080808080ULL) == 0))
      pos += 8;
    // The fast loop may stop exactly at the end, for instance after 16 ASCII bytes, where decodeAt
    // has no byte to read.
    if (pos == text.size()) break;
    const Step step = decodeAt(text, pos);
    if (!step.wellFormed) return false;
    pos += step.length;
  }
  return true;
}

std::string sanitizeUtf8(std::string_view text) {
  std::string out;
  // Only a first estimate: one bad byte becomes the three bytes of U+FFFD, so the result can
  // outgrow the input.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Step step = decodeAt(text, pos);
    appendStep(out, text, pos, step);
    pos += step.length;
  }
  return out;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Step step = decodeAt(text, pos);
    units += unitsOf(step);
    pos += step.length;
  }
  return units;
}

std::size_t codePointLength(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) pos += decodeAt(text, pos).length;
  return count;
}

std::string truncateUtf16(std::string_view text, std::size_t maxUnits) {
  return sliceUtf16(text, 0, maxUnits);
}

std::string truncateCodePoints(std::string_view text, std::size_t maxCodePoints) {
  return sliceCodePoints(text, 0, maxCodePoints);
}

std::string sliceUtf16(std::string_view text, std::size_t start, std::size_t count) {
  std::string out;
  // Capped because start + count could wrap round to a small end and cut the result short.
  const std::size_t end = count > SIZE_MAX - start ? SIZE_MAX : start + count;
  std::size_t unit = 0;
  for (std::size_t pos = 0; pos < text.size() && unit < end;) {
    const Step step = decodeAt(text, pos);
    const std::size_t units = unitsOf(step);
    // A surrogate pair across either border is dropped whole. With "a", U+1F600 and "b" at units
    // 0, 1 and 3, slice(0, 2) gives "a" and slice(2, 2) gives "b", so the result may have fewer
    // than `count` units.
    if (unit >= start && unit + units <= end) appendStep(out, text, pos, step);
    unit += units;
    pos += step.length;
  }
  return out;
}

std::string sliceCodePoints(std::string_view text, std::size_t start, std::size_t count) {
  std::string out;
  const std::size_t end = count > SIZE_MAX - start ? SIZE_MAX : start + count;
  std::size_t index = 0;
  // Here each sequence is one step, so no character can straddle a border.
  for (std::size_t pos = 0; pos < text.size() && index < end; ++index) {
    const Step step = decodeAt(text, pos);
    if (index >= start) appendStep(out, text, pos, step);
    pos += step.length;
  }
  return out;
}

// Expects a Unicode scalar value, as no range is checked here. U+20AC takes the third branch and
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace kit::text
