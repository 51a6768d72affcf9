// The DeviceAnalyticsTexts rows and lookups.
#include "src/modules/device_analytics/texts/device_analytics_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kDeviceAnalyticsTextsRows[] = {
#define TALVARIS_CASE(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_SENTENCE TALVARIS_CASE
#define TALVARIS_FAILURE TALVARIS_CASE
#include "src/modules/device_analytics/texts/device_analytics_keyed_texts.inc"
#undef TALVARIS_FAILURE
#undef TALVARIS_SENTENCE
#undef TALVARIS_CASE
};
static_assert(isSortedByKey(kDeviceAnalyticsTextsRows),
              "device_analytics_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kDeviceAnalyticsTextsTable{.rows = kDeviceAnalyticsTextsRows,
                                                     .name = "DeviceAnalyticsTexts"};

}  // namespace

DeviceAnalyticsTexts::DeviceAnalyticsTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kDeviceAnalyticsTextsTable) {}

DeviceAnalyticsTexts DeviceAnalyticsTexts::of(kit::ui::BuildContext& context) {
  return DeviceAnalyticsTexts(languageOf(context));
}

bool DeviceAnalyticsTexts::hasKey(std::string_view key) {
  return DeviceAnalyticsTexts("en").contains(key);
}

std::span<const TextTableEntry> deviceAnalyticsKeyedTextTable() {
  return kDeviceAnalyticsTextsRows;
}

}  // namespace talvaris
