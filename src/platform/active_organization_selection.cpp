// The explicit organization choice and its controller.
#include "src/platform/active_organization_selection.h"

#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris {

std::string normalizeBoundId(const std::string& value, const std::string& name) {
  std::string trimmed(kit::text::trim(value));
  if (trimmed.empty()) throw KernelArgumentError(name, value, name + " nie może być pusty");
  return trimmed;
}

ActiveOrganizationSelection::ActiveOrganizationSelection(const std::string& organizationId,
                                                         const std::string& profileId)
    : profileId_(normalizeBoundId(profileId, "profileId")),
      organizationId_(normalizeBoundId(organizationId, "organizationId")) {}

ActiveOrganizationSelection ActiveOrganizationSelection::noOrganization(const std::string& profileId) {
  ActiveOrganizationSelection selection;
  selection.profileId_ = normalizeBoundId(profileId, "profileId");
  selection.explicitNoOrganization_ = true;
  return selection;
}

bool ActiveOrganizationSelection::appliesTo(const std::string& profileId) const {
  const std::string_view trimmed = kit::text::trim(profileId);
  return !trimmed.empty() && trimmed == profileId_;
}

bool ActiveOrganizationSelection::isExplicitNoOrganizationFor(const std::string& profileId) const {
  return appliesTo(profileId) && explicitNoOrganization_;
}

std::optional<std::string> ActiveOrganizationSelection::preferredOrganizationIdFor(
    const std::string& profileId) const {
  if (!appliesTo(profileId) || explicitNoOrganization_) return std::nullopt;
  return organizationId_;
}

void ActiveOrganizationSelectionController::select(const std::string& organizationId,
                                                   const std::string& profileId) {
  setState(ActiveOrganizationSelection(organizationId, profileId));
}

void ActiveOrganizationSelectionController::selectNone(const std::string& profileId) {
  setState(ActiveOrganizationSelection::noOrganization(profileId));
}

void ActiveOrganizationSelectionController::clear(const std::string& profileId) {
  const std::string id = normalizeBoundId(profileId, "profileId");
  const std::optional<ActiveOrganizationSelection>& current = state();
  if (current && current->profileId() == id) setState(std::nullopt);
}

}  // namespace talvaris
