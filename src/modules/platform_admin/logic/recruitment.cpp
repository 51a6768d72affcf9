// The recruitment view's load and rules.
#include "src/modules/platform_admin/logic/recruitment.h"

#include "kit/intl/number_format.h"
#include "src/core/text_table.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"
#include "src/organizations/service_company_repository.h"

namespace talvaris::platform_admin {

// Gathers the view's data into one snapshot and then answers the view's questions with plain
// functions that do no reading of their own. loadRecruitmentData builds the RecruitmentData; the
// organization and programme pickers copy matching rows out of it in loaded order, so a picked row
// outlives the snapshot but does not follow a later load. The remaining functions judge a single
// status, programme or application and need no load first.
kit::Future<RecruitmentData> loadRecruitmentData(
    std::shared_ptr<const CommercialConfigurationRepository> commerce,
    std::shared_ptr<const ServiceCompanyRepository> companies) {
  RecruitmentData data;
  data.applications = co_await commerce->getRecruitmentApplicationsForPlatformOwner();
  data.organizations = co_await companies->getCompanies(false);
  data.programs = co_await commerce->getAccessProgramsForPlatformOwner();
  data.availability = co_await commerce->getPublicProgramAvailability();
  data.plans = co_await commerce->getBasePlansForPlatformOwner();
  data.modules = co_await commerce->getModulesForPlatformOwner();
  co_return data;
}

std::vector<RecruitmentAction> recruitmentActionsFor(RecruitmentApplicationStatus status) {
  using A = RecruitmentAction;
  switch (status) {
    case RecruitmentApplicationStatus::pending:
    case RecruitmentApplicationStatus::waitlisted:
      return {A::details, A::approve, A::needInformation, A::waitlist, A::reject};
    case RecruitmentApplicationStatus::needsInformation:
      // Approval comes back only once the status is pending or waitlisted again.
      return {A::details, A::needInformation, A::waitlist, A::reject};
    case RecruitmentApplicationStatus::approved:
    case RecruitmentApplicationStatus::rejected:
      return {};
  }
  // Reached only by a value outside the five statuses above; such a row offers nothing.
  return {};
}

const char* recruitmentStatusKey(RecruitmentApplicationStatus status) {
  switch (status) {
    case RecruitmentApplicationStatus::pending:
      return "adminRecruitPending";
    case RecruitmentApplicationStatus::needsInformation:
      return "adminRecruitNeedsInformation";
    case RecruitmentApplicationStatus::waitlisted:
      return "adminRecruitWaitlist";
    case RecruitmentApplicationStatus::approved:
      return "adminRecruitApprovedStatus";
    // This key lacks the adminRecruit prefix of the other four, so keys cannot be built from a
    // prefix and the status name.
    case RecruitmentApplicationStatus::rejected:
      return "recruitRejectedStatus";
  }
  return "adminRecruitPending";
}

std::int64_t recruitmentPlaces(const CommercialAccessProgram& program,
                               const CommercialProgramAvailability& availability) {
  // The comparison is exact: with 3 beta and 10 early-access places left, "beta" gives 3, while
  // "Beta" gives 10.
  return program.programKey == "beta" ? availability.betaRemaining : availability.earlyAccessRemaining;
}

bool programIsActive(const CommercialAccessProgram& program) {
  return program.status == "active";
}

bool programToggleOffered(const CommercialAccessProgram& program) {
  // A paused "early_access" gives false; an active "early_access" and a paused "beta" both give
  // true.
  return !(program.programKey == "early_access" && !programIsActive(program));
}

std::string recruitmentDetails(const PlatformOperationsTexts& texts,
                               const ServiceCompanyRecruitmentApplication& application, bool full) {
  // Only an absent value becomes the dash; a present but empty string stays empty.
  const auto orDash = [](const std::optional<std::string>& value) { return value.value_or("—"); };
  // The test is for presence, not for size, so a count of 0 is shown as a number and not as a
  // dash.
  const std::string employees =
      application.approximateEmployeeCount
          ? kit::intl::formatDecimal(std::to_string(*application.approximateEmployeeCount),
                                     texts.languageCode())
          : std::string("—");
  // Both templates go through the same five fills, so a new placeholder needs its fill below
  // whichever template uses it.
  std::string text(texts.text(full ? "adminRecruitDetails" : "adminRecruitTooltip"));
  text = fillPlaceholder(text, "phone", orDash(application.contactPhone));
  text = fillPlaceholder(text, "industry", orDash(application.industry));
  text = fillPlaceholder(text, "employees", employees);
  text = fillPlaceholder(text, "needs", orDash(application.businessDescription));
  return fillPlaceholder(text, "note", orDash(application.ownerNote));
}

std::vector<ServiceCompany> approvalOrganizations(const RecruitmentData& data) {
  std::vector<ServiceCompany> found;
  for (const ServiceCompany& company : data.organizations) {
    // Suspended organizations are left out here as well as in assignmentOrganizations.
    if (company.status == ServiceCompanyStatus::active ||
        company.status == ServiceCompanyStatus::pendingApproval)
      found.push_back(company);
  }
  return found;
}

std::vector<ServiceCompany> assignmentOrganizations(const RecruitmentData& data) {
  std::vector<ServiceCompany> found;
  for (const ServiceCompany& company : data.organizations) {
    if (company.status == ServiceCompanyStatus::active) found.push_back(company);
  }
  return found;
}

std::vector<CommercialAccessProgram> approvalPrograms(const RecruitmentData& data) {
  std::vector<CommercialAccessProgram> found;
  for (const CommercialAccessProgram& program : data.programs) {
    // Uses the same test as the toggle rule, so both agree on what active means.
    if (programIsActive(program)) found.push_back(program);
  }
  return found;
}

std::optional<CommercialAccessProgram> programByKey(const RecruitmentData& data, const std::string& key) {
  for (const CommercialAccessProgram& program : data.programs) {
    // Returns a copy; with duplicate keys the earliest loaded programme wins.
    if (program.programKey == key) return program;
  }
  return std::nullopt;
}

}  // namespace talvaris::platform_admin
