// ServiceCompanyController: the platform operator's register of organizations, shared by every operator
// screen that shows or picks organizations. It loads the current or the archived organizations (the flag
// last set, whoever set it), keeps the last list through a failed load, and reloads after each of its
// writes. Only the newest load whose archive flag is still the one set may publish.
//
//   auto controller = ref.read(serviceCompanyControllerProvider.notifier());
//   co_await controller->changeStatus(id, ServiceCompanyStatus::active);
//   ServiceCompanyLoadPhase phase = ref.watch(serviceCompanyLoadPhaseProvider);
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/notifier_provider.h"
#include "src/modules/platform_admin/data/platform_admin_refusal_keys.h"
#include "src/modules/platform_admin/model/platform_organization.h"
#include "src/organizations/service_company.h"

namespace talvaris {
class ServiceCompanyRepository;
class OwnedOrganizationCreator;
}  // namespace talvaris

namespace talvaris::platform_admin {

// The register's state; every phase change publishes a new value (with the list as it stands).
struct ServiceCompanyRegister {
  std::vector<ServiceCompany> companies;  // newest first
  ServiceCompanyLoadPhase phase = ServiceCompanyLoadPhase::ready;
  bool showingArchived = false;
};

class ServiceCompanyController final : public kit::Notifier<ServiceCompanyRegister> {
 public:
  explicit ServiceCompanyController(std::shared_ptr<const ServiceCompanyRepository> repository);
  // Loading, and the first load starts.
  ServiceCompanyRegister build() override;

  // Never fails: a failed read that is still the newest sets the phase to failure and keeps the list.
  kit::Future<void> loadCompanies();
  kit::Future<void> setShowingArchived(bool archived);
  // Each awaits its call (whose failure passes unchanged, without a reload), then loadCompanies().
  kit::Future<void> addCompany(OrganizationSubmission company);
  kit::Future<void> updateCompany(OrganizationId id, OrganizationSubmission company);
  kit::Future<void> changeStatus(OrganizationId id, ServiceCompanyStatus status);
  kit::Future<void> archiveCompany(OrganizationId id);
  // Shows the current organizations afterwards.
  kit::Future<void> restoreCompany(OrganizationId id);
  // Ends every load in flight; none publishes afterwards.
  void dispose();

  ServiceCompanyLoadPhase phase() const { return state().phase; }
  bool showingArchived() const { return state().showingArchived; }
  std::int64_t loadGeneration() const { return loads_.generation(); }

 private:
  kit::Future<void> reloadAfter(kit::Future<void> write);

  std::shared_ptr<const ServiceCompanyRepository> repository_;
  kit::RequestClock<bool> loads_;  // fingerprint: the archive flag of the load
  bool disposed_ = false;
};

// One controller for the session: made (and its first load started) at the first read, kept while the
// container lives, made anew when the session changes.
extern const kit::NotifierProvider<ServiceCompanyController> serviceCompanyControllerProvider;
// The controller's load phase.
extern const kit::Provider<ServiceCompanyLoadPhase> serviceCompanyLoadPhaseProvider;

// The organizations by status, counted on the list.
struct ServiceCompanyCounts {
  int pendingApproval = 0;
  int active = 0;
  int suspended = 0;
};
ServiceCompanyCounts countServiceCompanies(const std::vector<ServiceCompany>& companies);

// Creates the organization the form submitted: for the operator's own account through the owned-
// organization creator (no request id: the call takes none), then `afterOwnedCreation` (the operator's
// organizations are read again), without reloading the register; for another owner through addCompany.
kit::Future<void> createPlatformOrganization(std::shared_ptr<ServiceCompanyController> register_,
                                             std::shared_ptr<OwnedOrganizationCreator> creator,
                                             std::function<void()> afterOwnedCreation,
                                             OrganizationSubmission submission);

}  // namespace talvaris::platform_admin
