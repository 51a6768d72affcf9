// LegalTexts: the texts of the platform's legal documents (their labels), read by key with the rules of
// KeyedStrings (strict keys, composed keys falling back, Polish for "pl", German for "de", English for any
// other language). The rows are in legal_keyed_texts.inc.
//
//   talvaris::LegalTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class LegalTexts final : public KeyedStrings {
 public:
  explicit LegalTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static LegalTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static LegalTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> legalKeyedTextTable();

}  // namespace talvaris
