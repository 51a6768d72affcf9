// CustomerPortalTexts: the texts of the customer portal's screens, read by key with the rules of KeyedStrings
// (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any other
// language). The rows are in customer_portal_keyed_texts.inc.
//
//   talvaris::customer_portal::CustomerPortalTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::customer_portal {

class CustomerPortalTexts final : public KeyedStrings {
 public:
  explicit CustomerPortalTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static CustomerPortalTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static CustomerPortalTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> customerPortalKeyedTextTable();

}  // namespace talvaris::customer_portal
