// The CommerceTexts rows and lookups.
#include "src/commerce/texts/commerce_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kCommerceTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/commerce/texts/commerce_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCommerceTextsRows), "commerce_keyed_texts.inc stays sorted by key");

constexpr std::string_view kCommerceTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/commerce/texts/commerce_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kCommerceTextsTable{
    .rows = kCommerceTextsRows, .name = "CommerceTexts", .sentenceKeys = kCommerceTextsSentences};

}  // namespace

CommerceTexts::CommerceTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kCommerceTextsTable) {}

CommerceTexts CommerceTexts::of(kit::ui::BuildContext& context) {
  return CommerceTexts(languageOf(context));
}

CommerceTexts CommerceTexts::ofScope(kit::ui::BuildContext& context) {
  return CommerceTexts(scopeLanguageOf(context, "CommerceTexts::ofScope"));
}

bool CommerceTexts::hasKey(std::string_view key) {
  return CommerceTexts("en").contains(key);
}

std::span<const TextTableEntry> commerceKeyedTextTable() {
  return kCommerceTextsRows;
}

}  // namespace talvaris
