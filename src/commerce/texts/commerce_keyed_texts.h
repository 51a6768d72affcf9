// CommerceTexts: the texts of the commerce rules and the operator's catalogue and offer administration
// (screens of the offer administration and pricing editors that are not built yet keep their rows here), read
// by key with the rules of KeyedStrings (strict keys, composed keys falling back, Polish for "pl", German for
// "de", English for any other language). The rows are in commerce_keyed_texts.inc.
//
//   talvaris::CommerceTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class CommerceTexts final : public KeyedStrings {
 public:
  explicit CommerceTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static CommerceTexts of(kit::ui::BuildContext& context);
  // The language of the nearest localisation scope, which must exist (kit::StateError otherwise).
  static CommerceTexts ofScope(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> commerceKeyedTextTable();

}  // namespace talvaris
