// The CustomerPortalTexts rows and lookups.
#include "src/modules/customer_portal/texts/customer_portal_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kCustomerPortalTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/customer_portal/texts/customer_portal_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCustomerPortalTextsRows), "customer_portal_keyed_texts.inc stays sorted by key");

constexpr std::string_view kCustomerPortalTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/modules/customer_portal/texts/customer_portal_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kCustomerPortalTextsTable{.rows = kCustomerPortalTextsRows,
                                                    .name = "CustomerPortalTexts",
                                                    .sentenceKeys = kCustomerPortalTextsSentences};

}  // namespace

CustomerPortalTexts::CustomerPortalTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kCustomerPortalTextsTable) {}

CustomerPortalTexts CustomerPortalTexts::of(kit::ui::BuildContext& context) {
  return CustomerPortalTexts(languageOf(context));
}

CustomerPortalTexts CustomerPortalTexts::ofScope(kit::ui::BuildContext& context) {
  return CustomerPortalTexts(scopeLanguageOf(context, "CustomerPortalTexts::ofScope"));
}

bool CustomerPortalTexts::hasKey(std::string_view key) {
  return CustomerPortalTexts("en").contains(key);
}

std::span<const TextTableEntry> customerPortalKeyedTextTable() {
  return kCustomerPortalTextsRows;
}

}  // namespace talvaris
