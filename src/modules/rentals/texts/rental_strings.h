// RentalStrings: the rentals module's texts in the screen's language (Polish, English, German; any other
// language reads English). Statuses, operations and failure kinds are keys by their own names.
//
//   const talvaris::rentals::RentalStrings strings = talvaris::rentals::RentalStrings::of(context);
//   strings("issued");   // "Wydany"
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::rentals {

class RentalStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static RentalStrings of(kit::ui::BuildContext& context);
  // The table of a language code ("pl", "de"; anything else English).
  static RentalStrings forLanguage(std::string_view language);

  // The text of a key; a key the table lacks is a programming error (kit::ArgumentError).
  std::string operator()(std::string_view key) const;
  std::string_view call(std::string_view key) const;
};

// The rows of rentals_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> rentalsTextTable();

}  // namespace talvaris::rentals
