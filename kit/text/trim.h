// Trimming Unicode white space (the White_Space property: U+00A0, U+2003, U+3000 and the ASCII blanks).
//
//   kit::text::trim("\u00A0 Łódź\u3000");  // "Łódź"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit::text {

// The text without White_Space code points at both ends, as a view into `text`. Zero-width characters
// such as U+200B and U+FEFF are not white space and stay.
std::string_view trim(std::string_view text);
std::string_view trimStart(std::string_view text);
std::string_view trimEnd(std::string_view text);

// True when the text is empty or only white space.
bool isBlank(std::string_view text);

// The trimmed text, or none when nothing is left.
std::optional<std::string> trimmedOrNone(std::string_view text);

}  // namespace kit::text
