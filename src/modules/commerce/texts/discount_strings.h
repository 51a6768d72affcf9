// DiscountStrings: the discount texts of the catalogue's code field, the offer preview and the operator's
// discount administration, for a locale: Polish for "pl", German for "de", English for any other language
// (deprecated language codes mapped first). A key outside the table is a programming error.
//
//   talvaris::commerce::DiscountStrings("de-AT").text("finalPrice");   // "Zu zahlen"
#pragma once

#include "src/core/text_table.h"

#include <span>

#include <string>
#include <string_view>

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::commerce {

class DiscountStrings {
 public:
  explicit DiscountStrings(std::string_view locale);
  // The locale of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static DiscountStrings of(kit::ui::BuildContext& context);

  // 0 Polish, 1 English, 2 German.
  int languageIndex() const { return index_; }
  // Throws kit::ArgumentError naming the key when the table lacks it.
  std::string_view text(std::string_view key) const;

 private:
  int index_ = 1;
};

// The rows of discount_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> discountTextTable();

}  // namespace talvaris::commerce
