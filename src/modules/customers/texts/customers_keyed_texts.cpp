// The CustomersTexts rows and lookups.
#include "src/modules/customers/texts/customers_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kCustomersTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/customers/texts/customers_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCustomersTextsRows), "customers_keyed_texts.inc stays sorted by key");

constexpr std::string_view kCustomersTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/modules/customers/texts/customers_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kCustomersTextsTable{
    .rows = kCustomersTextsRows, .name = "CustomersTexts", .sentenceKeys = kCustomersTextsSentences};

}  // namespace

CustomersTexts::CustomersTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kCustomersTextsTable) {}

CustomersTexts CustomersTexts::of(kit::ui::BuildContext& context) {
  return CustomersTexts(languageOf(context));
}

bool CustomersTexts::hasKey(std::string_view key) {
  return CustomersTexts("en").contains(key);
}

std::span<const TextTableEntry> customersKeyedTextTable() {
  return kCustomersTextsRows;
}

}  // namespace talvaris
