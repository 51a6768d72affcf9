// The reconstruction review's text table.
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"

#include "kit/intl/language.h"

namespace talvaris::drawing_to_dxf {

namespace {

// Builds one constant table from the .inc rows at compile time and answers lookups from it. A key
// is found first and its language chosen after, and the three functions share nothing but this
// table.
constexpr TextTableEntry kReconstructionTexts[] = {
#define TALVARIS_TEXT_ROWS "src/tools/drawing_to_dxf/texts/reconstruction_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kReconstructionTexts), "reconstruction_texts.inc stays sorted by key");

}  // namespace

std::string reconstructionText(std::string_view key, std::string_view locale) {
  // Unknown keys, the empty one included, end at the serviceError row, so that row must stay.
  const TextTableEntry* entry = findTextEntry(kReconstructionTexts, key);
  // A key no language holds reads the English fallback, whatever the language.
  if (entry == nullptr) return std::string(findTextEntry(kReconstructionTexts, "serviceError")->en);
  // Reduces a locale such as "de-AT" or "pl_PL" to its language.
  const std::string language = kit::intl::canonicalLanguageSubtag(locale);
  return std::string(entry->forLanguage(language));
}

bool reconstructionHasText(std::string_view key) {
  return findTextEntry(kReconstructionTexts, key) != nullptr;
}

std::span<const TextTableEntry> reconstructionTextTable() {
  return kReconstructionTexts;
}

}  // namespace talvaris::drawing_to_dxf
