// CommercialConfigurationRepository: the platform's commercial configuration over the backend: the
// recruitment applications of companies that want to join a commercial programme (the caller's newest
// one, all of them for the platform operator, the operator's review); the operator's reads of base plans,
// access programmes, catalogue modules, the technical registry, distribution targets and an organization's
// commercial snapshot; and the writes: plan and programme commands through the commerce gateway, and
// catalogue entries checked by the catalogue write policy.
//
//   talvaris::CommercialConfigurationRepository commerce(client);
//   co_await commerce.reviewRecruitmentApplication("a-1", "Zapraszamy",
//                                                  talvaris::RecruitmentApplicationStatus::approved);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/organizations/service_company.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class CommerceCommandGateway;
class PlatformModuleCatalogWritePolicy;
struct PlatformModuleCatalogWriteDraft;

// The offer the operator configures and approves for an organization or an application.
struct CommercialProgramOfferRequest {
  std::optional<RecruitmentApplicationId> applicationId{};
  CommercialBasePlanId basePlanId;
  std::optional<std::string> billingPeriod{};
  std::optional<std::string> currency{};
  std::optional<std::int64_t> durationMonths{};
  std::optional<std::int64_t> expectedPlanRevision{};
  std::optional<std::int64_t> expectedProgramRevision{};
  std::optional<kit::Decimal> finalPrice{};
  std::optional<std::int64_t> maxCustomers{};
  std::optional<std::int64_t> maxDevices{};
  std::optional<std::int64_t> maxUsers{};
  std::vector<CatalogModuleId> moduleIds{};
  std::vector<std::optional<kit::Decimal>> modulePrices{};  // one per module id
  std::optional<OrganizationId> organizationId{};
  std::optional<std::string> ownerNote{};
  std::string programKey{};
};

// Values are sent as given; backend errors pass unchanged; a row that breaks its shape fails the read.
class CommercialConfigurationRepository {
 public:
  // `gateway` defaults to a commerce gateway over the same client; catalogue writes need `policy`.
  explicit CommercialConfigurationRepository(
      std::shared_ptr<kit::backend::Client> client, std::shared_ptr<CommerceCommandGateway> gateway = nullptr,
      std::shared_ptr<const PlatformModuleCatalogWritePolicy> policy = nullptr);

  // The newest application the backend lets the caller see, or nothing.
  kit::Future<std::optional<ServiceCompanyRecruitmentApplication>> getMyRecruitmentApplication() const;
  // Every application, newest first.
  kit::Future<std::vector<ServiceCompanyRecruitmentApplication>> getRecruitmentApplicationsForPlatformOwner()
      const;
  // The status goes by its database value; the note as given (none: null); no organization and no
  // programme are assigned here.
  kit::Future<void> reviewRecruitmentApplication(RecruitmentApplicationId applicationId,
                                                 std::optional<std::string> ownerNote,
                                                 RecruitmentApplicationStatus status) const;

  // --- reads ---
  // The reply must be an object; each programme is a bare count or an object with "remaining".
  kit::Future<CommercialProgramAvailability> getPublicProgramAvailability() const;
  kit::Future<std::vector<CommercialAccessProgram>> getAccessProgramsForPlatformOwner()
      const;                                                                          // name, Z to A
  kit::Future<std::vector<CommercialBasePlan>> getBasePlansForPlatformOwner() const;  // highest order first
  kit::Future<std::vector<CommercialModuleDefinition>> getModulesForPlatformOwner() const;
  kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>> getTechnicalCatalogRegistryForOwner() const;
  kit::Future<std::vector<PlatformModuleDistributionTarget>> getDistributionTargetsForOwner(
      std::optional<CatalogModuleId> moduleId) const;
  // A copy of the reply when it is an object, else nothing; never fails on the reply's shape.
  kit::Future<std::optional<kit::Json>> getOrganizationCommercialSnapshotForOwner(
      OrganizationId organizationId) const;

  // --- plan and programme commands ---
  // The stored plan's id; a reply without one fails. A stored plan is saved at its revision; a new one
  // targets "new" without an expected revision.
  kit::Future<CommercialBasePlanId> saveBasePlan(CommercialBasePlan plan, kit::Json values) const;
  kit::Future<CommercialBasePlanId> createBasePlan(kit::Json values) const;
  kit::Future<void> archiveBasePlan(CommercialBasePlan plan) const;
  kit::Future<void> deleteUnusedBasePlan(CommercialBasePlan plan) const;
  // The programme's stored price, currency, duration and description go with the new status.
  kit::Future<void> setAccessProgramStatus(CommercialAccessProgramId programId, std::string status,
                                           CommercialAccessProgram program) const;
  // The beta programme always gets 0, "PLN" and 36 months.
  kit::Future<void> updateAccessProgram(std::optional<std::string> currency,
                                        std::optional<std::int64_t> durationMonths,
                                        std::optional<kit::Decimal> finalPrice,
                                        CommercialAccessProgram program,
                                        std::optional<std::string> publicDescription) const;
  // kit::ArgumentError "An explicit organization or application is required." before any call.
  kit::Future<kit::Json> configureAndApproveProgramOffer(CommercialProgramOfferRequest request) const;

  // --- catalogue writes (validated by the policy first) ---
  // A refused draft is the policy's WriteFailure(invalid); an entry to change that is gone a
  // WriteFailure(conflict, "catalogEntryDoesNotExist"); without a policy, kit::StateError.
  kit::Future<void> createModule(kit::Json values, std::vector<OrganizationId> targets) const;
  kit::Future<void> updateModule(CatalogModuleId catalogId, kit::Json edited,
                                 std::vector<OrganizationId> targets) const;
  kit::Future<void> archiveModule(CatalogModuleId catalogId) const;

 private:
  kit::Future<CommercialBasePlanId> writeBasePlan(std::optional<CommercialBasePlan> stored,
                                                  kit::Json values) const;
  kit::Future<CommercialModuleDefinition> currentEntry(CatalogModuleId catalogId) const;
  kit::Future<void> saveCatalog(PlatformModuleCatalogWriteDraft draft) const;

  std::shared_ptr<kit::backend::Client> client_;
  std::shared_ptr<CommerceCommandGateway> gateway_;
  std::shared_ptr<const PlatformModuleCatalogWritePolicy> policy_;
};

}  // namespace talvaris
