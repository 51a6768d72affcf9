// ActiveOrganizationSelection: the person's explicit choice of an organization, or of no organization,
// bound to one profile; a choice made for another profile counts as none. The controller holds it.
//
//   talvaris::ActiveOrganizationSelection s("org-1", "profile-1");
//   s.preferredOrganizationIdFor("profile-1");  // "org-1"
#pragma once
#include <optional>
#include <string>

#include "kit/state/notifier_provider.h"

namespace talvaris {

// The trimmed value; a KernelArgumentError "<name> nie może być pusty" when it is blank.
std::string normalizeBoundId(const std::string& value, const std::string& name);

class ActiveOrganizationSelection {
 public:
  ActiveOrganizationSelection(const std::string& organizationId, const std::string& profileId);
  static ActiveOrganizationSelection noOrganization(const std::string& profileId);

  const std::string& profileId() const { return profileId_; }
  const std::optional<std::string>& organizationId() const { return organizationId_; }
  bool isExplicitNoOrganization() const { return explicitNoOrganization_; }

  bool appliesTo(const std::string& profileId) const;
  bool isExplicitNoOrganizationFor(const std::string& profileId) const;
  std::optional<std::string> preferredOrganizationIdFor(const std::string& profileId) const;

  friend bool operator==(const ActiveOrganizationSelection&, const ActiveOrganizationSelection&) = default;

 private:
  ActiveOrganizationSelection() = default;
  std::string profileId_;
  std::optional<std::string> organizationId_;
  bool explicitNoOrganization_ = false;
};

class ActiveOrganizationSelectionController final
    : public kit::Notifier<std::optional<ActiveOrganizationSelection>> {
 public:
  ActiveOrganizationSelectionController() { setState(std::nullopt); }
  using kit::Notifier<std::optional<ActiveOrganizationSelection>>::state;
  void select(const std::string& organizationId, const std::string& profileId);
  void selectNone(const std::string& profileId);
  // Clears only a selection bound to this profile.
  void clear(const std::string& profileId);
};

}  // namespace talvaris
