// The safe file name rule.
#include "kit/text/safe_file_name.h"

#include <array>

#include "kit/text/utf8.h"

namespace kit {

namespace {

// Touches ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through unchanged.
char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `upper` has to be in upper case already, as only `text` is folded.
bool equalsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (asciiUpper(text[i]) != upper[i]) return false;
  }
  return true;
}

// Without a dot, find gives npos and substr keeps the whole name. "prn .txt" is cut to "prn ",
// then to "prn", and matches PRN.
bool isReservedDeviceName(std::string_view name) {
  // Windows reserves the device names also with an extension ("nul.txt") and trailing blanks.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view reserved : kPlain) {
    if (equalsUpper(stem, reserved)) return true;
  }
  // The exact length of 4 lets "com10" through, and the digit range lets "COM0.txt" through.
  if (stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9') {
    const std::string_view prefix = stem.substr(0, 3);
    if (equalsUpper(prefix, "COM") || equalsUpper(prefix, "LPT")) return true;
  }
  return false;
}

// Takes an unsigned char because a plain char may be signed, and UTF-8 bytes from 0x80 up would
// then be below 0x20.
bool isForbiddenByte(unsigned char c) {
  if (c < 0x20 || c == 0x7f) return true;
  switch (c) {
    case '/':
    case '\\':
    case '<':
    case '>':
    case ':':
    case '"':
    case '|':
    case '?':
    case '*':
      return true;
    default:
      return false;
  }
}

bool hasC1Control(std::string_view name) {
  // U+0080..U+009F are two-byte sequences C2 80..C2 9F.
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const auto next = static_cast<unsigned char>(name[i + 1]);
    if (lead == 0xc2 && next >= 0x80 && next <= 0x9f) return true;
  }
  return false;
}

}  // namespace

bool isSafeFileName(std::string_view name) {
  // Comes first because front() and back() below need a non-empty name.
  if (name.empty() || name.size() > kMaxSafeFileNameBytes) return false;
  if (!text::isValidUtf8(name)) return false;
  // The leading dot also rules out "." and "..".
  if (name.front() == '.' || name.front() == '-') return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  for (char c : name) {
    if (isForbiddenByte(static_cast<unsigned char>(c))) return false;
  }
  if (hasC1Control(name)) return false;
  return !isReservedDeviceName(name);
}

std::string safeFileName(std::string_view suggested, std::string_view fallback) {
  const std::size_t separator = suggested.find_last_of("/\\");
  const std::string_view base =
      separator == std::string_view::npos ? suggested : suggested.substr(separator + 1);
  // An unfit base name is replaced as a whole, not repaired. "folder/" leaves an empty base, which
  // is refused, so the fallback is returned, itself unchecked.
  if (isSafeFileName(base)) return std::string(base);
  return std::string(fallback);
}

}  // namespace kit
