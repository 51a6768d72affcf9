// The WorkOrdersTexts rows and lookups.
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kWorkOrdersTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/work_orders/texts/work_orders_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kWorkOrdersTextsRows), "work_orders_keyed_texts.inc stays sorted by key");

constexpr std::string_view kWorkOrdersTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/modules/work_orders/texts/work_orders_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

constexpr std::string_view kWorkOrdersTextsFailures[] = {
#define TALVARIS_CASE(name, pl, en, de)
#define TALVARIS_SENTENCE TALVARIS_CASE
#define TALVARIS_FAILURE(name, pl, en, de) #name,
#include "src/modules/work_orders/texts/work_orders_keyed_texts.inc"
#undef TALVARIS_FAILURE
#undef TALVARIS_SENTENCE
#undef TALVARIS_CASE
};

const KeyedStrings::Table kWorkOrdersTextsTable{.rows = kWorkOrdersTextsRows,
                                                .name = "WorkOrdersTexts",
                                                .sentenceKeys = kWorkOrdersTextsSentences,
                                                .failureKeys = kWorkOrdersTextsFailures};

}  // namespace

WorkOrdersTexts::WorkOrdersTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kWorkOrdersTextsTable) {}

WorkOrdersTexts WorkOrdersTexts::of(kit::ui::BuildContext& context) {
  return WorkOrdersTexts(languageOf(context));
}

WorkOrdersTexts WorkOrdersTexts::ofScope(kit::ui::BuildContext& context) {
  return WorkOrdersTexts(scopeLanguageOf(context, "WorkOrdersTexts::ofScope"));
}

bool WorkOrdersTexts::hasKey(std::string_view key) {
  return WorkOrdersTexts("en").contains(key);
}

std::span<const TextTableEntry> workOrdersKeyedTextTable() {
  return kWorkOrdersTextsRows;
}

}  // namespace talvaris
