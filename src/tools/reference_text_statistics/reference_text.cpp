// The text-statistics tool's text table.
#include "src/tools/reference_text_statistics/reference_text.h"

#include <optional>

#include "kit/intl/language.h"
#include "src/tools/platform/sdk/tool_localization.h"

namespace talvaris::reference_text_statistics {

namespace {

constexpr TextTableEntry kReferenceTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/reference_text_statistics/texts/reference_texts.inc"
#include "src/core/text_table_rows.inc"
};
// Checked at compile time, so a misplaced row stops the build before findTextEntry is ever given
// the table.
static_assert(isSortedByKey(kReferenceTexts), "reference_texts.inc stays sorted by key");

constexpr std::string_view kPrefix = "reference.";

// "reference.input.text_empty" -> "inputTextEmpty"; none for a key of another form.
std::optional<std::string> rowKeyOf(std::string_view key) {
  // Without the size check the bare prefix would yield an empty row key.
  if (!key.starts_with(kPrefix) || key.size() == kPrefix.size()) return std::nullopt;
  std::string row;
  bool upper = false;
  // Dot and underscore act alike, so "reference.a.b" and "reference.a_b" both give "aB" and share
  // a row.
  for (char c : key.substr(kPrefix.size())) {
    if (c == '.' || c == '_') {
      // A separator may not come first or follow another: "reference..a" and "reference.a__b" have
      // no row key.
      if (upper || row.empty()) return std::nullopt;
      upper = true;
      continue;
    }
    // Refusing capitals keeps "reference.inputTextEmpty" from being an alias of
    // "reference.input.text_empty".
    if (c < 'a' || c > 'z') return std::nullopt;
    row += upper ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  // A trailing separator has no letter to raise, as in "reference.input.".
  if (upper) return std::nullopt;
  return row;
}

}  // namespace

std::string referenceText(std::string_view key, std::string_view locale) {
  if (const std::optional<std::string> row = rowKeyOf(key)) {
    if (const TextTableEntry* entry = findTextEntry(kReferenceTexts, *row))
      return std::string(entry->forLanguage(kit::intl::canonicalLanguageSubtag(locale)));
  }
  return localizeToolMessage(key, locale);
}

// The span views an array of static storage, so it stays valid for the whole run.
std::span<const TextTableEntry> referenceTextTable() {
  return kReferenceTexts;
}

}  // namespace talvaris::reference_text_statistics
