// The WorkforceTexts rows and lookups.
#include "src/modules/workforce/texts/workforce_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kWorkforceTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/workforce/texts/workforce_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kWorkforceTextsRows), "workforce_keyed_texts.inc stays sorted by key");

constexpr std::string_view kWorkforceTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/modules/workforce/texts/workforce_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kWorkforceTextsTable{
    .rows = kWorkforceTextsRows, .name = "WorkforceTexts", .sentenceKeys = kWorkforceTextsSentences};

}  // namespace

WorkforceTexts::WorkforceTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kWorkforceTextsTable) {}

WorkforceTexts WorkforceTexts::of(kit::ui::BuildContext& context) {
  return WorkforceTexts(languageOf(context));
}

bool WorkforceTexts::hasKey(std::string_view key) {
  return WorkforceTexts("en").contains(key);
}

std::span<const TextTableEntry> workforceKeyedTextTable() {
  return kWorkforceTextsRows;
}

}  // namespace talvaris
