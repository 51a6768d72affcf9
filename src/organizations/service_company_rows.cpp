// Service-company and application rows read strictly.
#include "src/organizations/service_company_rows.h"

#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris {
namespace {

// Builds typed values from backend rows one column at a time, handing `context` to each reader.
// Required columns go through the strict readers, nullable ones through the optional readers, and
// columns that the result does not keep are still validated. The two wire tables translate status
// texts, and a text without an entry becomes a pending status instead of an error.
constexpr kit::json::WireName<ServiceCompanyStatus> kCompanyStatusWire[] = {
    {"active", ServiceCompanyStatus::active}, {"suspended", ServiceCompanyStatus::suspended}};

// `pending` has no entry because it is the fallback given to enumByWireOr; a status added to the
// enum needs a row here, or it reads as pending.
constexpr kit::json::WireName<RecruitmentApplicationStatus> kApplicationStatusWire[] = {
    {"needs_information", RecruitmentApplicationStatus::needsInformation},
    {"waitlisted", RecruitmentApplicationStatus::waitlisted},
    {"approved", RecruitmentApplicationStatus::approved},
    {"rejected", RecruitmentApplicationStatus::rejected}};

}  // namespace

ServiceCompany serviceCompanyFromRow(const kit::Json& row, std::string_view context) {
  ServiceCompany company{.id = rowId<OrganizationId>(row, "id", context)};
  company.name = rowText(row, "name", context);
  company.taxNumber = rowOptionalText(row, "tax_number", context);
  company.email = rowOptionalText(row, "email", context);
  company.phone = rowOptionalText(row, "phone", context);
  std::optional<std::string> status = rowOptionalText(row, "status", context);
  // Null and unknown texts end alike: "suspended" gives suspended, while "closed" finds no entry
  // and gives pendingApproval, as null does. ServiceCompanyRepository::updateStatus relies on this
  // when it chooses between approving and reactivating.
  company.status = status
                       ? findWire(kCompanyStatusWire, *status).value_or(ServiceCompanyStatus::pendingApproval)
                       : ServiceCompanyStatus::pendingApproval;
  company.isDemo = rowBoolOr(row, "is_demo", context, false);
  company.demoSeededAt = rowOptionalDateTime(row, "demo_seeded_at", context);
  company.createdAt = rowDateTime(row, "created_at", context);
  // The value is dropped, but a row whose "updated_at" is missing or malformed is still refused.
  validateDateTime(row, "updated_at", context);
  return company;
}

ServiceCompanyRecruitmentApplication recruitmentApplicationFromRow(const kit::Json& row,
                                                                   std::string_view context) {
  ServiceCompanyRecruitmentApplication application{.id = rowId<RecruitmentApplicationId>(row, "id", context)};
  application.companyName = rowText(row, "company_name", context);
  application.contactName = rowText(row, "contact_name", context);
  application.contactEmail = rowText(row, "contact_email", context);
  application.contactPhone = rowOptionalText(row, "contact_phone", context);
  application.businessDescription = rowOptionalText(row, "business_description", context);
  application.industry = rowOptionalText(row, "industry", context);
  application.approximateEmployeeCount = kit::json::optionalInt(row, "approximate_employee_count", context);
  application.status =
      enumByWireOr(row, "status", context, kApplicationStatusWire, RecruitmentApplicationStatus::pending);
  application.ownerNote = rowOptionalText(row, "owner_note", context);
  application.createdAt = rowDateTime(row, "created_at", context);
  // Checked for type only; the application type gets neither id, so code that needs one must add a
  // field first.
  validateNullableText(row, "service_company_id", context);
  validateNullableText(row, "assigned_program_id", context);
  return application;
}

}  // namespace talvaris
