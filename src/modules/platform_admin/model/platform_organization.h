// The organization register's values: the load phase, the create modes and the form's submission.
#pragma once

#include <optional>
#include <string>

namespace talvaris::platform_admin {

enum class ServiceCompanyLoadPhase { loading, ready, failure };

enum class PlatformOrganizationCreateMode {
  forCurrentOwner,  // the operator's own organization
  forAnotherOwner,  // no owner yet; one is assigned later
};

// What the organization form submits: the name trimmed, the other texts trimmed or absent when blank.
struct OrganizationSubmission {
  std::string name;
  std::optional<std::string> taxNumber;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  bool isDemo = false;
  PlatformOrganizationCreateMode createMode = PlatformOrganizationCreateMode::forAnotherOwner;
  friend bool operator==(const OrganizationSubmission&, const OrganizationSubmission&) = default;
};

}  // namespace talvaris::platform_admin
