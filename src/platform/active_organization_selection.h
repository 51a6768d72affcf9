// ActiveOrganizationSelection: the person's explicit choice of an organization, or of no organization,
// bound to one profile; a choice made for another profile counts as none. The controller holds it.
//
//   talvaris::ActiveOrganizationSelection s(organizationId, profileId);
//   s.preferredOrganizationIdFor(profileId);  // organizationId
#pragma once
#include <optional>

#include "kit/state/notifier_provider.h"
#include "src/core/ids.h"

namespace talvaris {

class ActiveOrganizationSelection {
 public:
  ActiveOrganizationSelection(OrganizationId organizationId, ProfileId profileId);
  static ActiveOrganizationSelection noOrganization(ProfileId profileId);

  const ProfileId& profileId() const { return profileId_; }
  const std::optional<OrganizationId>& organizationId() const { return organizationId_; }
  bool isExplicitNoOrganization() const { return explicitNoOrganization_; }

  bool appliesTo(const ProfileId& profileId) const;
  bool isExplicitNoOrganizationFor(const ProfileId& profileId) const;
  std::optional<OrganizationId> preferredOrganizationIdFor(const ProfileId& profileId) const;

  friend bool operator==(const ActiveOrganizationSelection&, const ActiveOrganizationSelection&) = default;

 private:
  explicit ActiveOrganizationSelection(ProfileId profileId) : profileId_(std::move(profileId)) {}
  ProfileId profileId_;
  std::optional<OrganizationId> organizationId_;
  bool explicitNoOrganization_ = false;
};

class ActiveOrganizationSelectionController final
    : public kit::Notifier<std::optional<ActiveOrganizationSelection>> {
 public:
  ActiveOrganizationSelectionController() { setState(std::nullopt); }
  using kit::Notifier<std::optional<ActiveOrganizationSelection>>::state;
  void select(const OrganizationId& organizationId, const ProfileId& profileId);
  void selectNone(const ProfileId& profileId);
  // Clears only a selection bound to this profile.
  void clear(const ProfileId& profileId);
};

}  // namespace talvaris
