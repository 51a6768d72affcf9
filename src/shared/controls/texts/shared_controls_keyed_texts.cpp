// The SharedControlsTexts rows and lookups.
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kSharedControlsTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/shared/controls/texts/shared_controls_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kSharedControlsTextsRows), "shared_controls_keyed_texts.inc stays sorted by key");

constexpr std::string_view kSharedControlsTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/shared/controls/texts/shared_controls_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kSharedControlsTextsTable{.rows = kSharedControlsTextsRows,
                                                    .name = "SharedControlsTexts",
                                                    .sentenceKeys = kSharedControlsTextsSentences};

}  // namespace

SharedControlsTexts::SharedControlsTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kSharedControlsTextsTable) {}

SharedControlsTexts SharedControlsTexts::of(kit::ui::BuildContext& context) {
  return SharedControlsTexts(languageOf(context));
}

SharedControlsTexts SharedControlsTexts::ofScope(kit::ui::BuildContext& context) {
  return SharedControlsTexts(scopeLanguageOf(context, "SharedControlsTexts::ofScope"));
}

bool SharedControlsTexts::hasKey(std::string_view key) {
  return SharedControlsTexts("en").contains(key);
}

std::span<const TextTableEntry> sharedControlsKeyedTextTable() {
  return kSharedControlsTextsRows;
}

}  // namespace talvaris
