// The sheet-metal designer's texts.
#include "src/tools/sheet_metal/sheet_text.h"

#include <algorithm>

#include "kit/intl/language.h"

namespace talvaris::sheet_metal {

namespace {

// Looks up the designer's texts in one table, filled at build time from the .inc rows. sheetText
// has sheetTextKey name the row and sheetLanguage choose the column, and falls back to the "error"
// row. isSheetTextKey skips both the folding and the fallback, so it can tell a real row from a
// substitute.
constexpr TextTableEntry kSheetTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/sheet_metal/sheet_metal_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kSheetTexts), "sheet_metal_texts.inc stays sorted by key");

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string sheetLanguage(std::string_view locale) {
  const std::string language = kit::intl::canonicalLanguageSubtag(locale);
  return language == "pl" || language == "de" ? language : "en";
}

std::string sheetTextKey(std::string_view key) {
  std::string mapped(key);
  // The ending alone picks the message: "sheet.import_step.not_flat" and even a bare
  // "drawing.import_step." give "sheet.step_unsupported", so a new engine code needs no row.
  if (startsWith(key, "sheet.import_step.") || startsWith(key, "drawing.import_step.")) {
    mapped = endsWith(key, "cad_unavailable") ? "sheet.cad_unavailable" : "sheet.step_unsupported";
  } else if (key == "sheet.thickness_required") {
    mapped = "stepThickness";
  } else if (key == "sheet.input_limit") {
    mapped = "sheet.step_size";
  }
  // The table's keys are names: a dotted code's row has "_" for each ".".
  std::replace(mapped.begin(), mapped.end(), '.', '_');
  return mapped;
}

std::string sheetText(std::string_view key, std::string_view locale) {
  const TextTableEntry* entry = findTextEntry(kSheetTexts, sheetTextKey(key));
  // The "error" row has to stay in the table, because the next line dereferences entry without
  // another null test.
  if (entry == nullptr) entry = findTextEntry(kSheetTexts, "error");
  return std::string(entry->forLanguage(sheetLanguage(locale)));
}

bool isSheetTextKey(std::string_view key) {
  std::string row(key);
  std::replace(row.begin(), row.end(), '.', '_');
  return findTextEntry(kSheetTexts, row) != nullptr;
}

std::span<const TextTableEntry> sheetTextTable() {
  return kSheetTexts;
}

}  // namespace talvaris::sheet_metal
