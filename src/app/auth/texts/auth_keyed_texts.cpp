// The AuthTexts rows and lookups.
#include "src/app/auth/texts/auth_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kAuthTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/app/auth/texts/auth_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kAuthTextsRows), "auth_keyed_texts.inc stays sorted by key");

constexpr std::string_view kAuthTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/app/auth/texts/auth_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kAuthTextsTable{
    .rows = kAuthTextsRows, .name = "AuthTexts", .sentenceKeys = kAuthTextsSentences};

}  // namespace

AuthTexts::AuthTexts(std::string languageCode) : KeyedStrings(std::move(languageCode), kAuthTextsTable) {}

AuthTexts AuthTexts::of(kit::ui::BuildContext& context) {
  return AuthTexts(languageOf(context));
}

AuthTexts AuthTexts::ofScope(kit::ui::BuildContext& context) {
  return AuthTexts(scopeLanguageOf(context, "AuthTexts::ofScope"));
}

bool AuthTexts::hasKey(std::string_view key) {
  return AuthTexts("en").contains(key);
}

std::span<const TextTableEntry> authKeyedTextTable() {
  return kAuthTextsRows;
}

}  // namespace talvaris
