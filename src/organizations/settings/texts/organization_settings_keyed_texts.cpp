// The OrganizationSettingsTexts rows and lookups.
#include "src/organizations/settings/texts/organization_settings_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kOrganizationSettingsTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/organizations/settings/texts/organization_settings_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row inserted out of key order stops the build here.
static_assert(isSortedByKey(kOrganizationSettingsTextsRows),
              "organization_settings_keyed_texts.inc stays sorted by key");

constexpr std::string_view kOrganizationSettingsTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/organizations/settings/texts/organization_settings_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kOrganizationSettingsTextsTable{
    .rows = kOrganizationSettingsTextsRows,
    .name = "OrganizationSettingsTexts",
    .sentenceKeys = kOrganizationSettingsTextsSentences};

}  // namespace

OrganizationSettingsTexts::OrganizationSettingsTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kOrganizationSettingsTextsTable) {}

OrganizationSettingsTexts OrganizationSettingsTexts::of(kit::ui::BuildContext& context) {
  return OrganizationSettingsTexts(languageOf(context));
}

// Differs from `of` in where the language comes from: scopeLanguageOf, which is also told the name
// of its caller.
OrganizationSettingsTexts OrganizationSettingsTexts::ofScope(kit::ui::BuildContext& context) {
  return OrganizationSettingsTexts(scopeLanguageOf(context, "OrganizationSettingsTexts::ofScope"));
}

bool OrganizationSettingsTexts::hasKey(std::string_view key) {
  // The key set is shared by all languages, so "en" merely serves to construct an instance.
  return OrganizationSettingsTexts("en").contains(key);
}

// The span views a static array and stays valid for the whole run.
std::span<const TextTableEntry> organizationSettingsKeyedTextTable() {
  return kOrganizationSettingsTextsRows;
}

}  // namespace talvaris
