// The explicit organization choice and its controller.
#include "src/platform/active_organization_selection.h"

namespace talvaris {

// Keeps a person's organization choice together with the profile that made it, and answers
// questions about it only for that profile. The controller replaces the whole value on each
// choice.
ActiveOrganizationSelection::ActiveOrganizationSelection(OrganizationId organizationId, ProfileId profileId)
    : profileId_(std::move(profileId)), organizationId_(std::move(organizationId)) {}

ActiveOrganizationSelection ActiveOrganizationSelection::noOrganization(ProfileId profileId) {
  // The private constructor leaves organizationId_ empty; the flag then marks this as a deliberate
  // choice of none.
  ActiveOrganizationSelection selection(std::move(profileId));
  selection.explicitNoOrganization_ = true;
  return selection;
}

bool ActiveOrganizationSelection::appliesTo(const ProfileId& profileId) const {
  return profileId == profileId_;
}

bool ActiveOrganizationSelection::isExplicitNoOrganizationFor(const ProfileId& profileId) const {
  return appliesTo(profileId) && explicitNoOrganization_;
}

std::optional<OrganizationId> ActiveOrganizationSelection::preferredOrganizationIdFor(
    const ProfileId& profileId) const {
  // None has two meanings here: another profile's choice, or an explicit no organization. Ask
  // isExplicitNoOrganizationFor to tell them apart.
  if (!appliesTo(profileId) || explicitNoOrganization_) return std::nullopt;
  return organizationId_;
}

void ActiveOrganizationSelectionController::select(const OrganizationId& organizationId,
                                                   const ProfileId& profileId) {
  setState(ActiveOrganizationSelection(organizationId, profileId));
}

void ActiveOrganizationSelectionController::selectNone(const ProfileId& profileId) {
  setState(ActiveOrganizationSelection::noOrganization(profileId));
}

void ActiveOrganizationSelectionController::clear(const ProfileId& profileId) {
  const std::optional<ActiveOrganizationSelection>& current = state();
  // A late clear for profile A leaves a choice since made by B in place.
  if (current && current->profileId() == profileId) setState(std::nullopt);
}

}  // namespace talvaris
