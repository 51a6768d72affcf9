// The recruitment view's data and rules: the six reads of one load (applications, organizations that are
// not archived, access programmes, public availability, base plans, catalogue modules), awaited one after
// another, the first failure failing the load; what a row offers per status; a programme card's places
// and toggle; the details text; and who the approval and the assignment may pick.
//
//   RecruitmentData data = co_await loadRecruitmentData(commerce, companies);
//   for (RecruitmentAction action : recruitmentActionsFor(application.status)) ...
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/organizations/service_company.h"

namespace talvaris {
class ServiceCompanyRepository;
}

namespace talvaris::platform_admin {

class PlatformOperationsTexts;

struct RecruitmentData {
  std::vector<ServiceCompanyRecruitmentApplication> applications;  // newest first
  std::vector<ServiceCompany> organizations;                       // not archived, newest first
  std::vector<CommercialAccessProgram> programs;
  CommercialProgramAvailability availability;
  std::vector<CommercialBasePlan> plans;
  std::vector<CommercialModuleDefinition> modules;
};

kit::Future<RecruitmentData> loadRecruitmentData(
    std::shared_ptr<const CommercialConfigurationRepository> commerce,
    std::shared_ptr<const ServiceCompanyRepository> companies);

enum class RecruitmentAction { details, approve, needInformation, waitlist, reject };

// pending and waitlisted: all five; needsInformation: all but approve; approved and rejected: none.
std::vector<RecruitmentAction> recruitmentActionsFor(RecruitmentApplicationStatus status);
// The status's text key.
const char* recruitmentStatusKey(RecruitmentApplicationStatus status);

// The beta count for the key "beta", the early-access count for every other key.
std::int64_t recruitmentPlaces(const CommercialAccessProgram& program,
                               const CommercialProgramAvailability& availability);
bool programIsActive(const CommercialAccessProgram& program);
// An inactive early-access programme is opened through its offer and price form, not here.
bool programToggleOffered(const CommercialAccessProgram& program);

// The short (hover) or full details of an application; every missing value is "—", the employee count in
// the language's number form.
std::string recruitmentDetails(const PlatformOperationsTexts& texts,
                               const ServiceCompanyRecruitmentApplication& application, bool full);

// The approval may link an active organization or one pending approval; the assignment only active ones.
std::vector<ServiceCompany> approvalOrganizations(const RecruitmentData& data);
std::vector<ServiceCompany> assignmentOrganizations(const RecruitmentData& data);
// The programmes whose status is "active", in the loaded order.
std::vector<CommercialAccessProgram> approvalPrograms(const RecruitmentData& data);
// The first programme (of any status) with that key, or none.
std::optional<CommercialAccessProgram> programByKey(const RecruitmentData& data, const std::string& key);

}  // namespace talvaris::platform_admin
