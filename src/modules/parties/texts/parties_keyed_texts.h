// PartiesTexts: the texts of the party registry's screens, read by key with the rules of KeyedStrings (strict
// keys, composed keys falling back, Polish for "pl", German for "de", English for any other language). The
// rows are in parties_keyed_texts.inc.
//
//   talvaris::parties::PartiesTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::parties {

class PartiesTexts final : public KeyedStrings {
 public:
  explicit PartiesTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static PartiesTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> partiesKeyedTextTable();

}  // namespace talvaris::parties
