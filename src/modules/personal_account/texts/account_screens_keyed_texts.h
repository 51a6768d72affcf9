// AccountScreensTexts: the texts of the personal account's screens, read by key with the rules of
// KeyedStrings (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any
// other language). The rows are in account_screens_keyed_texts.inc.
//
//   talvaris::personal_account::AccountScreensTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::personal_account {

class AccountScreensTexts final : public KeyedStrings {
 public:
  explicit AccountScreensTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static AccountScreensTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static AccountScreensTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> accountScreensKeyedTextTable();

}  // namespace talvaris::personal_account
