// The PartiesTexts rows and lookups.
#include "src/parties/texts/parties_keyed_texts.h"

namespace talvaris {

namespace {

// Expands one .inc file twice, into the text rows and into the sentence keys, and binds both in
// the table that PartiesTexts hands to KeyedStrings. A text is therefore added in the .inc file
// alone.
constexpr TextTableEntry kPartiesTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/parties/texts/parties_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row out of key order stops the build here.
static_assert(isSortedByKey(kPartiesTextsRows), "parties_keyed_texts.inc stays sorted by key");

constexpr std::string_view kPartiesTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/parties/texts/parties_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kPartiesTextsTable{
    .rows = kPartiesTextsRows, .name = "PartiesTexts", .sentenceKeys = kPartiesTextsSentences};

}  // namespace

PartiesTexts::PartiesTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kPartiesTextsTable) {}

PartiesTexts PartiesTexts::of(kit::ui::BuildContext& context) {
  return PartiesTexts(languageOf(context));
}

bool PartiesTexts::hasKey(std::string_view key) {
  return PartiesTexts("en").contains(key);
}

// The span views static storage, so it stays valid after the call.
std::span<const TextTableEntry> partiesKeyedTextTable() {
  return kPartiesTextsRows;
}

}  // namespace talvaris
