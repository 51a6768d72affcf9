// The StartupTexts rows and lookups.
#include "src/main/texts/startup_keyed_texts.h"

#include "kit/intl/language.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kStartupTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/main/texts/startup_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kStartupTextsRows), "startup_keyed_texts.inc stays sorted by key");

constexpr std::string_view kStartupTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/main/texts/startup_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kStartupTextsTable{
    .rows = kStartupTextsRows, .name = "StartupTexts", .sentenceKeys = kStartupTextsSentences};

}  // namespace

StartupTexts::StartupTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kStartupTextsTable) {}

StartupTexts StartupTexts::of(kit::ui::BuildContext& context) {
  return StartupTexts(languageOf(context));
}

StartupTexts StartupTexts::forPlatformLocale() {
  return StartupTexts(kit::intl::systemLanguage());
}

bool StartupTexts::hasKey(std::string_view key) {
  return StartupTexts("en").contains(key);
}

std::span<const TextTableEntry> startupKeyedTextTable() {
  return kStartupTextsRows;
}

}  // namespace talvaris
