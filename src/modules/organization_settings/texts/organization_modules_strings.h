// OrganizationModulesStrings: the texts of the organization's modules section (state messages, the list's
// labels, the turn-off confirmation and the outcome messages) in the scope's language.
//
//   talvaris::OrganizationModulesStrings strings(*talvaris::lookupAppLocalizations("en"));
//   strings.disableTitle("Devices");   // "Turn off Devices?"
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::organization_settings {

class OrganizationModulesStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static OrganizationModulesStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/organization_settings/texts/organization_modules_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  std::string cannotTurnOn(std::string_view name, std::string_view missing) const;
  std::string disableTitle(std::string_view name) const;
  // The confirmation's text: the first paragraph, then the dependents' paragraphs when given (names
  // already joined), the whole trimmed.
  std::string disableMessage(std::string_view name, std::string_view mandatory,
                             std::string_view optional) const;
};

// The rows of organization_modules_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> organizationModulesTextTable();

}  // namespace talvaris::organization_settings
