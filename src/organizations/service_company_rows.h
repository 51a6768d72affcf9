// Service companies and recruitment applications from backend rows.
//
//   talvaris::ServiceCompany c = talvaris::serviceCompanyFromRow(row, "service_companies[0]");
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/organizations/service_company.h"

namespace talvaris {

// "updated_at" is validated only; a status other than "active" or "suspended" (or null) is pendingApproval.
ServiceCompany serviceCompanyFromRow(const kit::Json& row, std::string_view context);
// "service_company_id" and "assigned_program_id" (text or null) are validated only; an unknown status is
// pending.
ServiceCompanyRecruitmentApplication recruitmentApplicationFromRow(const kit::Json& row,
                                                                   std::string_view context);

}  // namespace talvaris
