// The service-company enumerations' stored texts.
#include "src/organizations/service_company.h"

namespace talvaris {

// Maps stored role text to an enum and an application status to its stored text. Matching is
// exact, so "Customer" becomes unassigned.
UserRole userRoleFromDatabase(const std::optional<std::string>& value) {
  if (!value) return UserRole::unassigned;
  if (*value == "platform_owner") return UserRole::platformOwner;
  if (*value == "service_company_owner") return UserRole::serviceCompanyOwner;
  if (*value == "customer") return UserRole::customer;
  return UserRole::unassigned;
}

std::string_view recruitmentApplicationStatusDatabaseValue(RecruitmentApplicationStatus status) {
  switch (status) {
    case RecruitmentApplicationStatus::pending:
      return "pending";
    case RecruitmentApplicationStatus::needsInformation:
      return "needs_information";
    case RecruitmentApplicationStatus::waitlisted:
      return "waitlisted";
    case RecruitmentApplicationStatus::approved:
      return "approved";
    case RecruitmentApplicationStatus::rejected:
      return "rejected";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast. With no default
  // label, compilers can warn when a new status is missing above.
  return "pending";
}

}  // namespace talvaris
