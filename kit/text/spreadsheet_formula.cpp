// The spreadsheet formula guard.
#include "kit/text/spreadsheet_formula.h"

namespace kit::text {

bool looksLikeSpreadsheetFormula(std::string_view text) {
  // Comes before the loop, which would skip these two as white space: "\tx" is true although "x"
  // starts no formula.
  if (!text.empty() && (text.front() == '\t' || text.front() == '\r')) return true;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20) {
      // Near the end of the text substr gives a shorter view, which compares unequal, so a cut-off
      // sequence ends the loop.
      ++i;
    } else if (text.substr(i, 3) == "\xEF\xBB\xBF") {  // U+FEFF
      i += 3;
    } else if (text.substr(i, 2) == "\xC2\xA0" || text.substr(i, 2) == "\xC2\x85") {  // U+00A0, U+0085
      i += 2;
    } else if (text.substr(i, 3) == "\xE2\x80\xA8" || text.substr(i, 3) == "\xE2\x80\xA9" ||
               text.substr(i, 3) == "\xE3\x80\x80" || text.substr(i, 3) == "\xE1\x9A\x80" ||
               (text.substr(i, 2) == "\xE2\x80" && i + 2 < text.size() &&
                static_cast<unsigned char>(text[i + 2]) >= 0x80 &&
                static_cast<unsigned char>(text[i + 2]) <= 0x8A) ||
               text.substr(i, 3) == "\xE2\x80\xAF" || text.substr(i, 3) == "\xE2\x81\x9F") {
      i += 3;  // the other Unicode spaces
    } else {
      break;
    }
  }
  // With only blanks i reaches the size and the result is false. For "\xC2\xA0=1" the loop stops
  // at i = 2, on "=".
  return i < text.size() && (text[i] == '=' || text[i] == '+' || text[i] == '-' || text[i] == '@');
}

}  // namespace kit::text
