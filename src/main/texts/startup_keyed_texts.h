// StartupTexts: the texts of the start-up screens, read by key with the rules of KeyedStrings (strict keys,
// composed keys falling back, Polish for "pl", German for "de", English for any other language). The rows are
// in startup_keyed_texts.inc.
//
//   talvaris::StartupTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class StartupTexts final : public KeyedStrings {
 public:
  explicit StartupTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static StartupTexts of(kit::ui::BuildContext& context);
  // The platform's language.
  static StartupTexts forPlatformLocale();
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> startupKeyedTextTable();

}  // namespace talvaris
