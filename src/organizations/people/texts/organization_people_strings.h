// OrganizationPeopleStrings: the texts of the organization's people section, its edit and confirmation
// dialogs, the capability editor and the labels of capability actions and invitation statuses.
//
//   talvaris::OrganizationPeopleStrings strings(*talvaris::lookupAppLocalizations("en"));
//   strings.capabilityActionLabel("projects.finance_view", "finance_view");  // "View price, budget ..."
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class OrganizationPeopleStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static OrganizationPeopleStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/organizations/people/texts/organization_people_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  // "inventory.manage" has its own label, every other capability its action's; an unknown action is
  // shown as itself.
  std::string capabilityActionLabel(std::string_view key, std::string_view action) const;
  // "pending", "accepted", "revoked", "expired"; any other text as itself.
  std::string invitationStatusLabel(std::string_view status) const;
  // "Czy na pewno anulować zaproszenie dla <email>? ..." in the column's language.
  std::string cancelInvitationMessage(std::string_view email) const;
};

// The rows of organization_people_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> organizationPeopleTextTable();

}  // namespace talvaris
