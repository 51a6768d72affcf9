// The sheet-metal designer's three-language text table: every label, hint and issue code it shows.
// STEP import codes of the engine fold into two messages; a key without a row gives the "error" text.
//
//   sheetText("sheet.import_step.cad_unavailable", "pl");   // the text of "sheet.cad_unavailable"
//   sheetText("undo", "de-AT");                             // "Rückgängig"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::sheet_metal {

// "pl", "de" or "en" for a locale (any other language is "en").
std::string sheetLanguage(std::string_view locale);
// The row that gives a key's text: STEP import codes and the two renamed codes mapped, then "_" for
// every "." (the table's keys are names).
std::string sheetTextKey(std::string_view key);
// The text of `key` in the locale's language.
std::string sheetText(std::string_view key, std::string_view locale);
// Whether the key has a row of its own (dotted codes included).
bool isSheetTextKey(std::string_view key);
// The rows of sheet_metal_texts.inc, sorted by key.
std::span<const TextTableEntry> sheetTextTable();

}  // namespace talvaris::sheet_metal
