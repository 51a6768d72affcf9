// PresetTexts: the texts of the module presets' rules and catalogue (their failures name their row by key),
// read by key with the rules of KeyedStrings (strict keys, Polish for "pl", German for "de", English for any
// other language). The rows are in presets_keyed_texts.inc.
//
//   talvaris::PresetTexts("en").text("emptyName");  // "The catalogue preset needs a name."
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::module_presets {

class PresetTexts final : public KeyedStrings {
 public:
  explicit PresetTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static PresetTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> presetsKeyedTextTable();

}  // namespace talvaris::module_presets
