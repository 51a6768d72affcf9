// The AccountScreensTexts rows and lookups.
#include "src/account/ui/texts/account_screens_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kAccountScreensTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/account/ui/texts/account_screens_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kAccountScreensTextsRows), "account_screens_keyed_texts.inc stays sorted by key");

constexpr std::string_view kAccountScreensTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/account/ui/texts/account_screens_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kAccountScreensTextsTable{.rows = kAccountScreensTextsRows,
                                                    .name = "AccountScreensTexts",
                                                    .sentenceKeys = kAccountScreensTextsSentences};

}  // namespace

AccountScreensTexts::AccountScreensTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kAccountScreensTextsTable) {}

AccountScreensTexts AccountScreensTexts::of(kit::ui::BuildContext& context) {
  return AccountScreensTexts(languageOf(context));
}

AccountScreensTexts AccountScreensTexts::ofScope(kit::ui::BuildContext& context) {
  return AccountScreensTexts(scopeLanguageOf(context, "AccountScreensTexts::ofScope"));
}

bool AccountScreensTexts::hasKey(std::string_view key) {
  return AccountScreensTexts("en").contains(key);
}

std::span<const TextTableEntry> accountScreensKeyedTextTable() {
  return kAccountScreensTextsRows;
}

}  // namespace talvaris
