// AuthTexts: the texts of the sign-in, registration and password screens, read by key with the rules of
// KeyedStrings (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any
// other language). The rows are in auth_keyed_texts.inc.
//
//   talvaris::AuthTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class AuthTexts final : public KeyedStrings {
 public:
  explicit AuthTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static AuthTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static AuthTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> authKeyedTextTable();

}  // namespace talvaris
