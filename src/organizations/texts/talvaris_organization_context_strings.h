// TalvarisOrganizationContextStrings: the labels of organization roles and relationships in the scope's
// language.
//
//   talvaris::TalvarisOrganizationContextStrings(*l10n).relationshipLabel(" employee ");   // "Pracownik"
#pragma once

#include <span>

#include <optional>
#include <string_view>

#include "src/l10n/area_strings.h"
#include "src/platform/membership_role.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class TalvarisOrganizationContextStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  // The table of AppLocalizations::of(context).
  static TalvarisOrganizationContextStrings of(kit::ui::BuildContext& context);

  // Compared exactly: owner, member, customer; anything else is the generic role label.
  std::string_view roleLabel(std::optional<std::string_view> role) const;
  std::string_view roleLabel(std::optional<MembershipRole> role) const;
  // Compared after trimming: customer, employee, collaborator, subcontractor.
  std::string_view relationshipLabel(std::optional<std::string_view> relationship) const;
};

// The rows of talvaris_organization_context_texts.inc, sorted by key (for the product's check of every
// table).
std::span<const TextTableEntry> talvarisOrganizationContextTextTable();

}  // namespace talvaris
