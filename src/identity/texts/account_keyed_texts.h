// AccountTexts: the texts of the personal account's stores (the keys their WriteFailures carry, which a
// screen translates), read by key with the rules of KeyedStrings (strict keys, Polish for "pl", German for
// "de", English for any other language). The rows are in account_keyed_texts.inc.
//
//   talvaris::AccountTexts("en").text("noSession");
//   // "Brak aktywnej sesji. Zaloguj się ponownie."
//   talvaris::polishText(talvaris::accountKeyedTextTable(), "noSession");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class AccountTexts final : public KeyedStrings {
 public:
  explicit AccountTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static AccountTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> accountKeyedTextTable();

}  // namespace talvaris
