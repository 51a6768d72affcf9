// Whether a spreadsheet would read a CSV cell as a formula: "=", "+", "-" or "@" after white space
// (U+0000..U+0020, U+FEFF and the other Unicode spaces), or a leading tab or CR. A CSV writer puts an
// apostrophe before such a cell.
//
//   if (kit::text::looksLikeSpreadsheetFormula(cell)) out += '\'';
#pragma once

#include <string_view>

namespace kit::text {

bool looksLikeSpreadsheetFormula(std::string_view text);

}  // namespace kit::text
