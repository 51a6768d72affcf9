// The DialogsTexts rows and lookups.
#include "src/shared/dialogs/texts/dialogs_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kDialogsTextsRows[] = {
#define TALVARIS_CASE(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_SENTENCE TALVARIS_CASE
#define TALVARIS_FAILURE TALVARIS_CASE
#include "src/shared/dialogs/texts/dialogs_keyed_texts.inc"
#undef TALVARIS_FAILURE
#undef TALVARIS_SENTENCE
#undef TALVARIS_CASE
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
