// OrganizationConfigurationStrings: the texts of the organization's module configuration screen (the
// configured set, module preferences, the change's preview and its outcome) in the scope's language.
//
//   talvaris::OrganizationConfigurationStrings strings(*talvaris::lookupAppLocalizations("en"));
//   strings.version("v-3");   // "Configuration version: v-3"
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class OrganizationConfigurationStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static OrganizationConfigurationStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/organizations/configuration/texts/organization_configuration_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  std::string version(std::string_view version) const;
};

// The rows of organization_configuration_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> organizationConfigurationTextTable();

}  // namespace talvaris
