// PublicOfferStrings: the texts of the public offer pages, looked up by key like KeyedStrings (Polish for
// "pl", German for "de", English otherwise); a key outside the table is a programming error.
//
//   talvaris::PublicOfferStrings("de").text("buildSystem");   // "System zusammenstellen"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class PublicOfferStrings {
 public:
  explicit PublicOfferStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static PublicOfferStrings of(kit::ui::BuildContext& context);

  // Throws kit::ArgumentError naming the key when the table lacks it.
  std::string_view text(std::string_view key) const;

 private:
  std::string language_;
};

// The rows behind PublicOfferStrings (17 keys), sorted by key.
std::span<const TextTableEntry> publicOfferStringsTable();

}  // namespace talvaris
