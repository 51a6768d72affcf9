// The ServiceRequestsTexts rows and lookups.
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kServiceRequestsTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/service_requests/texts/service_requests_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kServiceRequestsTextsRows),
              "service_requests_keyed_texts.inc stays sorted by key");

constexpr std::string_view kServiceRequestsTextsSentences[] = {
#define TALVARIS_TEXT_ROWS "src/modules/service_requests/texts/service_requests_keyed_texts.inc"
#include "src/core/text_table_sentence_keys.inc"
};

const KeyedStrings::Table kServiceRequestsTextsTable{.rows = kServiceRequestsTextsRows,
                                                     .name = "ServiceRequestsTexts",
                                                     .sentenceKeys = kServiceRequestsTextsSentences};

}  // namespace

ServiceRequestsTexts::ServiceRequestsTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kServiceRequestsTextsTable) {}

ServiceRequestsTexts ServiceRequestsTexts::of(kit::ui::BuildContext& context) {
  return ServiceRequestsTexts(languageOf(context));
}

ServiceRequestsTexts ServiceRequestsTexts::ofScope(kit::ui::BuildContext& context) {
  return ServiceRequestsTexts(scopeLanguageOf(context, "ServiceRequestsTexts::ofScope"));
}

bool ServiceRequestsTexts::hasKey(std::string_view key) {
  return ServiceRequestsTexts("en").contains(key);
}

std::span<const TextTableEntry> serviceRequestsKeyedTextTable() {
  return kServiceRequestsTextsRows;
}

}  // namespace talvaris
