// The DialogsTexts rows and lookups.
#include "src/shared/dialogs/texts/dialogs_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kDialogsTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/shared/dialogs/texts/dialogs_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kDialogsTextsRows), "dialogs_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kDialogsTextsTable{.rows = kDialogsTextsRows, .name = "DialogsTexts"};

}  // namespace

DialogsTexts::DialogsTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kDialogsTextsTable) {}

DialogsTexts DialogsTexts::of(kit::ui::BuildContext& context) {
  return DialogsTexts(languageOf(context));
}

bool DialogsTexts::hasKey(std::string_view key) {
  return DialogsTexts("en").contains(key);
}

std::span<const TextTableEntry> dialogsKeyedTextTable() {
  return kDialogsTextsRows;
}

}  // namespace talvaris
