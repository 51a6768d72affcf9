// BrevantoTexts: the texts of the desktop product's price screens (the access card, the variant list and
// editor). brevantoText picks Polish for "pl", German for "de" and English for every other language.
//
//   brevantoText("fr", "editPrice");   // "Edit price"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::platform_offer {

class BrevantoTexts final : public KeyedStrings {
 public:
  explicit BrevantoTexts(std::string languageCode);
  static BrevantoTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> brevantoTextTable();

std::string brevantoText(std::string_view languageCode, std::string_view key);

}  // namespace talvaris::platform_offer
