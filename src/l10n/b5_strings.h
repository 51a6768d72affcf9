// B5Strings: the texts the localisation package reads itself (the formats' "no data" and the composed
// keys' fallback), with the rules of KeyedStrings: Polish for "pl", German for "de", English for any other
// language; a key the table lacks is a programming error. Each module and package reads its own texts from
// its own table (see area_strings.h).
//
//   talvaris::B5Strings strings("de");
//   strings.text("commonNoData");   // "Keine Daten"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class B5Strings final : public KeyedStrings {
 public:
  explicit B5Strings(std::string languageCode);
  // The language of the nearest localisation scope (the element rebuilds when it changes); the platform's
  // language when there is no scope above. Never fails.
  static B5Strings of(kit::ui::BuildContext& context);
  // For places with no localisation scope above them: the platform's language.
  static B5Strings forPlatformLocale();
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> b5StringsTable();

}  // namespace talvaris
