// The IdentityTexts rows and lookups.
#include "src/identity/texts/identity_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kIdentityTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/identity/texts/identity_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kIdentityTextsRows), "identity_keyed_texts.inc stays sorted by key");

constexpr std::string_view kIdentityTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/identity/texts/identity_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kIdentityTextsTable{
    .rows = kIdentityTextsRows, .name = "IdentityTexts", .sentenceKeys = kIdentityTextsSentences};

}  // namespace

IdentityTexts::IdentityTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kIdentityTextsTable) {}

IdentityTexts IdentityTexts::of(kit::ui::BuildContext& context) {
  return IdentityTexts(languageOf(context));
}

bool IdentityTexts::hasKey(std::string_view key) {
  return IdentityTexts("en").contains(key);
}

std::span<const TextTableEntry> identityKeyedTextTable() {
  return kIdentityTextsRows;
}

}  // namespace talvaris
