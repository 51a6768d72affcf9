// The LegalTexts rows and lookups.
#include "src/legal/texts/legal_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kLegalTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/legal/texts/legal_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kLegalTextsRows), "legal_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kLegalTextsTable{.rows = kLegalTextsRows, .name = "LegalTexts"};

}  // namespace

LegalTexts::LegalTexts(std::string languageCode) : KeyedStrings(std::move(languageCode), kLegalTextsTable) {}

LegalTexts LegalTexts::of(kit::ui::BuildContext& context) {
  return LegalTexts(languageOf(context));
}

LegalTexts LegalTexts::ofScope(kit::ui::BuildContext& context) {
  return LegalTexts(scopeLanguageOf(context, "LegalTexts::ofScope"));
}

bool LegalTexts::hasKey(std::string_view key) {
  return LegalTexts("en").contains(key);
}

std::span<const TextTableEntry> legalKeyedTextTable() {
  return kLegalTextsRows;
}

}  // namespace talvaris
