// The InventoryTexts rows and lookups.
#include "src/modules/inventory/texts/inventory_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kInventoryTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/inventory/texts/inventory_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kInventoryTextsRows), "inventory_keyed_texts.inc stays sorted by key");

constexpr std::string_view kInventoryTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/modules/inventory/texts/inventory_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

constexpr std::string_view kInventoryTextsFailures[] = {
#define TALVARIS_CASE(name, pl, en, de)
#define TALVARIS_SENTENCE TALVARIS_CASE
#define TALVARIS_FAILURE(name, pl, en, de) #name,
#include "src/modules/inventory/texts/inventory_keyed_texts.inc"
#undef TALVARIS_FAILURE
#undef TALVARIS_SENTENCE
#undef TALVARIS_CASE
};

const KeyedStrings::Table kInventoryTextsTable{.rows = kInventoryTextsRows,
                                               .name = "InventoryTexts",
                                               .sentenceKeys = kInventoryTextsSentences,
                                               .failureKeys = kInventoryTextsFailures};

}  // namespace

InventoryTexts::InventoryTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kInventoryTextsTable) {}

InventoryTexts InventoryTexts::of(kit::ui::BuildContext& context) {
  return InventoryTexts(languageOf(context));
}

InventoryTexts InventoryTexts::ofScope(kit::ui::BuildContext& context) {
  return InventoryTexts(scopeLanguageOf(context, "InventoryTexts::ofScope"));
}

bool InventoryTexts::hasKey(std::string_view key) {
  return InventoryTexts("en").contains(key);
}

std::span<const TextTableEntry> inventoryKeyedTextTable() {
  return kInventoryTextsRows;
}

}  // namespace talvaris
