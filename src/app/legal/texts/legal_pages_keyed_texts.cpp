// The LegalPagesTexts rows and lookups.
#include "src/app/legal/texts/legal_pages_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kLegalPagesTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/app/legal/texts/legal_pages_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kLegalPagesTextsRows), "legal_pages_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kLegalPagesTextsTable{.rows = kLegalPagesTextsRows, .name = "LegalPagesTexts"};

}  // namespace

LegalPagesTexts::LegalPagesTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kLegalPagesTextsTable) {}

LegalPagesTexts LegalPagesTexts::of(kit::ui::BuildContext& context) {
  return LegalPagesTexts(languageOf(context));
}

LegalPagesTexts LegalPagesTexts::ofScope(kit::ui::BuildContext& context) {
  return LegalPagesTexts(scopeLanguageOf(context, "LegalPagesTexts::ofScope"));
}

bool LegalPagesTexts::hasKey(std::string_view key) {
  return LegalPagesTexts("en").contains(key);
}

std::span<const TextTableEntry> legalPagesKeyedTextTable() {
  return kLegalPagesTextsRows;
}

}  // namespace talvaris
