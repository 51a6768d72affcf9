// The CompositionTexts rows and lookups.
#include "src/composition/texts/composition_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kCompositionTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/composition/texts/composition_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCompositionTextsRows), "composition_keyed_texts.inc stays sorted by key");

constexpr std::string_view kCompositionTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/composition/texts/composition_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kCompositionTextsTable{
    .rows = kCompositionTextsRows, .name = "CompositionTexts", .sentenceKeys = kCompositionTextsSentences};

}  // namespace

CompositionTexts::CompositionTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kCompositionTextsTable) {}

CompositionTexts CompositionTexts::of(kit::ui::BuildContext& context) {
  return CompositionTexts(languageOf(context));
}

CompositionTexts CompositionTexts::ofScope(kit::ui::BuildContext& context) {
  return CompositionTexts(scopeLanguageOf(context, "CompositionTexts::ofScope"));
}

bool CompositionTexts::hasKey(std::string_view key) {
  return CompositionTexts("en").contains(key);
}

std::span<const TextTableEntry> compositionKeyedTextTable() {
  return kCompositionTextsRows;
}

}  // namespace talvaris
