// The AppShellTexts rows and lookups.
#include "src/app/texts/app_shell_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kAppShellTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/app/texts/app_shell_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kAppShellTextsRows), "app_shell_keyed_texts.inc stays sorted by key");

constexpr std::string_view kAppShellTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/app/texts/app_shell_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kAppShellTextsTable{
    .rows = kAppShellTextsRows, .name = "AppShellTexts", .sentenceKeys = kAppShellTextsSentences};

}  // namespace

AppShellTexts::AppShellTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kAppShellTextsTable) {}

AppShellTexts AppShellTexts::of(kit::ui::BuildContext& context) {
  return AppShellTexts(languageOf(context));
}

AppShellTexts AppShellTexts::ofScope(kit::ui::BuildContext& context) {
  return AppShellTexts(scopeLanguageOf(context, "AppShellTexts::ofScope"));
}

bool AppShellTexts::hasKey(std::string_view key) {
  return AppShellTexts("en").contains(key);
}

std::span<const TextTableEntry> appShellKeyedTextTable() {
  return kAppShellTextsRows;
}

}  // namespace talvaris
