// PlatformTexts: the texts of the platform's registries and checks (their errors keep the Polish text), read
// by key with the rules of KeyedStrings (strict keys, Polish for "pl", German for "de", English for any other
// language). The rows are in platform_keyed_texts.inc.
//
//   talvaris::PlatformTexts("en").text("moduleNotRegistered");
//   // "moduł nie istnieje w rejestrze"
//   talvaris::polishText(talvaris::platformKeyedTextTable(), "moduleNotRegistered");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class PlatformTexts final : public KeyedStrings {
 public:
  explicit PlatformTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static PlatformTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> platformKeyedTextTable();

}  // namespace talvaris
