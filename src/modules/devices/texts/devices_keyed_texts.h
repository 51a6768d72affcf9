// DevicesTexts: the texts of the devices' screens, read by key with the rules of KeyedStrings (strict keys,
// composed keys falling back, Polish for "pl", German for "de", English for any other language). The rows are
// in devices_keyed_texts.inc.
//
//   talvaris::devices::DevicesTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::devices {

class DevicesTexts final : public KeyedStrings {
 public:
  explicit DevicesTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static DevicesTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> devicesKeyedTextTable();

}  // namespace talvaris::devices
