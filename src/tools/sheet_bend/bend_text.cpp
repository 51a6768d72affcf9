// The bend planner's number format and text table.
#include "src/tools/sheet_bend/bend_text.h"

#include <cstdio>

#include "src/core/text_table.h"

namespace talvaris::sheet_bend {

namespace {

// Formats numbers and looks up texts for the planner, both choosing by the language part of the
// locale, over a constant table built from the included rows.
constexpr TextTableEntry kSheetBendTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/sheet_bend/sheet_bend_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kSheetBendTexts), "sheet_bend_texts.inc stays sorted by key");

}  // namespace

std::string_view bendLanguage(std::string_view locale) {
  const std::size_t cut = locale.find_first_of("_-");
  return cut == std::string_view::npos ? locale : locale.substr(0, cut);
}

std::string bendNumber(std::string_view locale, double x, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits < 0 ? 0 : digits, x);
  std::string text(buffer);
  // Without a point the zeros are significant: 100 with no decimals must not become 1.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  if (text == "-0") text = "0";
  // Comes after the trimming, which looks for a point.
  if (bendLanguage(locale) != "en") {
    for (char& c : text) {
      if (c == '.') c = ',';
    }
  }
  return text;
}

bool isBendTextKey(std::string_view key) {
  return findTextEntry(kSheetBendTexts, key) != nullptr;
}

std::string bendText(std::string_view key, std::string_view locale) {
  const TextTableEntry* entry = findTextEntry(kSheetBendTexts, key);
  // The "exportError" row must stay in the table, as its entry is used without a further null
  // check.
  if (entry == nullptr) entry = findTextEntry(kSheetBendTexts, "exportError");
  return std::string(entry->forLanguage(bendLanguage(locale)));
}

std::span<const TextTableEntry> sheetBendTextTable() {
  return kSheetBendTexts;
}

}  // namespace talvaris::sheet_bend
