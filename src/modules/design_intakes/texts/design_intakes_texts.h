// DesignIntakeTexts: the texts of the individual offer request card, the operator's intake section, its
// review and its replies dialog (design_intakes_texts.inc).
//
//   DesignIntakeTexts::of(context).text("intakeReplySave");   // "Zapisz odpowiedź"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::design_intakes {

class DesignIntakeTexts final : public KeyedStrings {
 public:
  explicit DesignIntakeTexts(std::string languageCode);
  static DesignIntakeTexts of(kit::ui::BuildContext& context);
  static bool hasKey(std::string_view key);
  std::string t(std::string_view key) const { return std::string(text(key)); }
};

// The rows, sorted by key.
std::span<const TextTableEntry> designIntakeTextTable();

}  // namespace talvaris::design_intakes
