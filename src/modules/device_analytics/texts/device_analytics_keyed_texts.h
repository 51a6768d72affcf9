// DeviceAnalyticsTexts: the texts of the device analytics sections, read by key with the rules of
// KeyedStrings (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any
// other language). The rows are in device_analytics_keyed_texts.inc.
//
//   talvaris::DeviceAnalyticsTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::device_analytics {

class DeviceAnalyticsTexts final : public KeyedStrings {
 public:
  explicit DeviceAnalyticsTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static DeviceAnalyticsTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> deviceAnalyticsKeyedTextTable();

}  // namespace talvaris::device_analytics
