// UTF-8 text as the application stores it: validity, lengths in UTF-16 units and code points, repair
// of ill-formed bytes, and slicing that never splits a code point.
//
//   kit::text::utf16Length("a😀");          // 3: what the application calls the text's length
//   kit::text::truncateUtf16("a😀b", 2);    // "a": the emoji needs two units and does not fit
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::text {

// The UTF-8 sequence that starts at text[pos] (pos < text.size()), read strictly: no overlong forms, no
// encoded surrogates, nothing above U+10FFFF, no truncated sequences. The one check of every reader and
// writer of UTF-8 here.
struct Utf8Sequence {
  // Well-formed: the code point's bytes (1 to 4). Ill-formed: the maximal ill-formed subpart (at least 1),
  // the bytes that sanitizeUtf8 replaces by one U+FFFD.
  std::size_t length = 0;
  bool wellFormed = false;
  char32_t codePoint = 0;  // when well-formed
  // When ill-formed: the first byte, counted from pos, that breaks the sequence (the text's end for a
  // truncated one).
  std::size_t faultOffset = 0;
};
Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t pos);
// The length of the well-formed sequence at text[pos], or 0 when the bytes there are ill-formed.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);
// Appends the UTF-8 bytes of a code point (up to U+10FFFF; a surrogate as its three bytes).
void appendUtf8(std::string& out, char32_t cp);

// True when the bytes are well-formed UTF-8: no overlong forms, no encoded surrogates, nothing above
// U+10FFFF, no truncated sequences.
bool isValidUtf8(std::string_view text);

// The text with every ill-formed sequence (each maximal invalid subpart) replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view text);

// The number of UTF-16 code units: the length the application counts. Here and below an ill-formed
// sequence counts as the one U+FFFD that sanitizeUtf8 puts in its place, and slices give that U+FFFD.
std::size_t utf16Length(std::string_view text);

// The number of Unicode code points (a base letter and its combining mark are two).
std::size_t codePointLength(std::string_view text);

// The longest prefix of whole code points that fits into maxUnits UTF-16 units.
std::string truncateUtf16(std::string_view text, std::size_t maxUnits);

// The longest prefix of at most maxCodePoints code points.
std::string truncateCodePoints(std::string_view text, std::size_t maxCodePoints);

// The code points that lie wholly inside the UTF-16 range [start, start + count); a surrogate pair cut by
// either end is left out. Ranges past the end are clipped.
std::string sliceUtf16(std::string_view text, std::size_t start, std::size_t count);

// The code points [start, start + count), clipped to the text.
std::string sliceCodePoints(std::string_view text, std::size_t start, std::size_t count);

}  // namespace kit::text
