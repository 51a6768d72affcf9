// ServiceCompany: one organization in the platform operator's register, with its approval state; UserRole:
// the legacy role of a profile; ServiceCompanyRecruitmentApplication: a company's application to join a
// commercial programme.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris {

// In this order.
enum class ServiceCompanyStatus { pendingApproval, active, suspended };

struct ServiceCompany {
  OrganizationId id;
  std::string name;
  std::optional<std::string> taxNumber;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  ServiceCompanyStatus status = ServiceCompanyStatus::pendingApproval;
  bool isDemo = false;
  std::optional<kit::DateTime> demoSeededAt;
  kit::DateTime createdAt;
};

// The role column of `profiles`: "platform_owner", "service_company_owner", "customer"; null or any other
// value is unassigned.
enum class UserRole { platformOwner, serviceCompanyOwner, customer, unassigned };
UserRole userRoleFromDatabase(const std::optional<std::string>& value);

// In this order.
enum class RecruitmentApplicationStatus { pending, needsInformation, waitlisted, approved, rejected };
// "needs_information" for needsInformation, the name for the others.
std::string_view recruitmentApplicationStatusDatabaseValue(RecruitmentApplicationStatus status);

struct RecruitmentApplicationIdTag;
using RecruitmentApplicationId = TypedId<RecruitmentApplicationIdTag>;

struct ServiceCompanyRecruitmentApplication {
  RecruitmentApplicationId id;
  std::string companyName;
  std::string contactName;
  std::string contactEmail;
  std::optional<std::string> contactPhone;
  std::optional<std::string> businessDescription;
  std::optional<std::string> industry;
  std::optional<std::int64_t> approximateEmployeeCount;
  RecruitmentApplicationStatus status = RecruitmentApplicationStatus::pending;
  std::optional<std::string> ownerNote;
  kit::DateTime createdAt;
};

}  // namespace talvaris
