// The OrganizationCommerceTexts rows and lookups.
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kOrganizationCommerceTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/commerce/texts/organization_commerce_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kOrganizationCommerceTextsRows),
              "organization_commerce_keyed_texts.inc stays sorted by key");

constexpr std::string_view kOrganizationCommerceTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/modules/commerce/texts/organization_commerce_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kOrganizationCommerceTextsTable{
    .rows = kOrganizationCommerceTextsRows,
    .name = "OrganizationCommerceTexts",
    .sentenceKeys = kOrganizationCommerceTextsSentences};

}  // namespace

OrganizationCommerceTexts::OrganizationCommerceTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kOrganizationCommerceTextsTable) {}

OrganizationCommerceTexts OrganizationCommerceTexts::of(kit::ui::BuildContext& context) {
  return OrganizationCommerceTexts(languageOf(context));
}

OrganizationCommerceTexts OrganizationCommerceTexts::ofScope(kit::ui::BuildContext& context) {
  return OrganizationCommerceTexts(scopeLanguageOf(context, "OrganizationCommerceTexts::ofScope"));
}

bool OrganizationCommerceTexts::hasKey(std::string_view key) {
  return OrganizationCommerceTexts("en").contains(key);
}

std::span<const TextTableEntry> organizationCommerceKeyedTextTable() {
  return kOrganizationCommerceTextsRows;
}

}  // namespace talvaris
