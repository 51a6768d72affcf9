// The organization form's values: what it submits from its fields, and whether its demo switch may change.
#pragma once

#include <optional>
#include <string>

#include "src/modules/platform_admin/model/platform_organization.h"
#include "src/organizations/service_company.h"

namespace talvaris::platform_admin {

struct OrganizationFormEntries {
  std::string name, taxNumber, email, phone;
  bool isDemo = false;
  PlatformOrganizationCreateMode createMode = PlatformOrganizationCreateMode::forCurrentOwner;
};

// The fields' start: the edited organization's values (absent texts empty), or empty for a new one.
OrganizationFormEntries organizationFormEntriesOf(const std::optional<ServiceCompany>& edited);
// The name trimmed; the other texts trimmed, blank as absent; an edit always submits forAnotherOwner.
OrganizationSubmission organizationSubmission(const OrganizationFormEntries& entries, bool editing);
// Blank after trimming: the name is refused.
bool organizationNameMissing(const std::string& name);
// Once an edited organization's demo data were created, the demo switch stays as it is.
bool organizationDemoSwitchLocked(const std::optional<ServiceCompany>& edited);

}  // namespace talvaris::platform_admin
