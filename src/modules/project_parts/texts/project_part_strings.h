// ProjectPartStrings: every visible text of the project parts (the section, the fields form, the part
// card import, the result choice dialog, the CAD summary and dialog) in Polish, English and German
// (Polish for "pl", German for "de", English for any other language). A key missing from the table is a
// programming error: TextArgumentError "Project parts localization".
//
//   talvaris::project_parts::ProjectPartStrings::of(context).text("empty");
//   partText(context, "cadState_" + std::string(cadReviewStateName(state)));
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::project_parts {

class ProjectPartStrings {
 public:
  explicit ProjectPartStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static ProjectPartStrings of(kit::ui::BuildContext& context);

  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;

 private:
  std::string language_;
};

std::string partText(kit::ui::BuildContext& context, std::string_view key);

// The rows, sorted by key (for the table's own tests).
std::span<const TextTableEntry> projectPartTextTable();

}  // namespace talvaris::project_parts
