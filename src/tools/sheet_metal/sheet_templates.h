// The designer's starting values: the default shape map of each kind (as an outer or as a cut), a default
// cut shrunk to hole size, a default pattern sized to a sheet, the named templates over the current part,
// and the numbers a user types.
//
//   kit::Json spec = sheetTemplate("flange", current);   // id, revision, name and settings kept
//   kit::Json value = parseSheetNumber("12,5");           // 12.5; null for text that is no number
#pragma once

#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris::sheet_metal {

kit::Json defaultSheetShape(std::string_view kind, bool cut = false);
// A new request id's 32 lower-case hexadecimal digits (its hyphens removed): new cut, pattern and
// segment ids.
std::string newSheetHexId();
// The default cut of the kind scaled to a width of 10 (circle) or 30, at (20, 20).
kit::Json smallSheetCut(std::string_view kind);
kit::Json defaultSheetPattern(std::string_view kind, double width, double height);
// The named template's geometry over the current part (id, revision, name and settings kept).
kit::Json sheetTemplate(std::string_view name, const kit::Json& current);
// A typed number, "," or "." as the decimal separator, decimal or 0x hexadecimal integers, reals in
// decimal or exponent notation; null for anything else or a value that is not finite.
kit::Json parseSheetNumber(std::string_view text);

}  // namespace talvaris::sheet_metal
