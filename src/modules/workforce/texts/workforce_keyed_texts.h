// WorkforceTexts: the texts of the workforce's screens, read by key with the rules of KeyedStrings (strict
// keys, composed keys falling back, Polish for "pl", German for "de", English for any other language). The
// rows are in workforce_keyed_texts.inc.
//
//   talvaris::workforce::WorkforceTexts::of(context).text("operationUnconfirmed");
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::workforce {

class WorkforceTexts final : public KeyedStrings {
 public:
  explicit WorkforceTexts(std::string languageCode);
  // The language of the nearest localisation scope, the platform's without one.
  static WorkforceTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
};

// The rows, sorted by key.
std::span<const TextTableEntry> workforceKeyedTextTable();

}  // namespace talvaris::workforce
