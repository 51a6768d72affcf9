// The reconstruction review's text table (pl, en, de): reconstructionText gives a key's text in a locale's
// language (a deprecated language code read as its current one; a language without a table, or a key
// missing in it, reads English; a key no language holds reads the English `serviceError`).
// Placeholders ("{count}", ...) are left for the caller (fillPlaceholder).
//
//   const std::string title = reconstructionText("partsTitle", "de-AT");   // "Erkannte Elemente"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace talvaris::drawing_to_dxf {

std::string reconstructionText(std::string_view key, std::string_view locale);
// Whether the table holds the key (the languages hold the same keys).
bool reconstructionHasText(std::string_view key);
std::span<const TextTableEntry> reconstructionTextTable();

}  // namespace talvaris::drawing_to_dxf
