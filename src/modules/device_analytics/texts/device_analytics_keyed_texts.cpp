// The DeviceAnalyticsTexts rows and lookups.
#include "src/modules/device_analytics/texts/device_analytics_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kDeviceAnalyticsTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/device_analytics/texts/device_analytics_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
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
