// CustomersTexts: the texts of the customers' screens and the customer card, read by key with the rules of
// KeyedStrings (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any
// other language). The rows are in customers_keyed_texts.inc.
//
//   talvaris::customers::CustomersTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::customers {

class CustomersTexts final : public KeyedStrings {
 public:
  explicit CustomersTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static CustomersTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> customersKeyedTextTable();

}  // namespace talvaris::customers
