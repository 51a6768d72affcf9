// The organization register's controller, its providers and the feedback of a failed action.
#include "src/modules/platform_admin/logic/service_company_controller.h"

#include <algorithm>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/state/notifier_soon.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/people/organization_owner_access.h"
#include "src/organizations/service_company_repository.h"

namespace talvaris::platform_admin {

// Keeps one observable list of organizations in step with the backend. Every load passes through
// loadCompanies, which takes a ticket, reads, and publishes only if that ticket and the archive
// flag still hold; the writes await their repository call and then join the same path. The
// provider builds a controller per session epoch and disposes it through a weak reference. The
// free functions at the end count a list by status and route a submitted form to the register or
// to the owned-organization creator.
ServiceCompanyController::ServiceCompanyController(std::shared_ptr<const ServiceCompanyRepository> repository)
    : repository_(std::move(repository)) {}

ServiceCompanyRegister ServiceCompanyController::build() {
  // The first load starts right after the provider adopted the controller.
  kit::spawnSoon(sharedSelf<ServiceCompanyController>(),
                 [](ServiceCompanyController& self) { return self.loadCompanies(); });
  // The struct's own default phase is ready, so loading is set here to keep the empty list from
  // passing for a finished result.
  return ServiceCompanyRegister{.phase = ServiceCompanyLoadPhase::loading};
}

kit::Future<void> ServiceCompanyController::loadCompanies() {
  // Held in the coroutine so the controller outlives the awaits even if the provider lets go of it
  // meanwhile.
  auto self = sharedSelf<ServiceCompanyController>();
  if (disposed_ || !mounted()) co_return;
  const bool archived = state().showingArchived;
  // The ticket records the flag this load was started for, and a later begin makes it outdated.
  const kit::RequestClock<bool>::Ticket ticket = loads_.begin(archived);
  update([](ServiceCompanyRegister next) {
    next.phase = ServiceCompanyLoadPhase::loading;
    return next;
  });
  std::vector<ServiceCompany> rows;
  bool failed = false;
  try {
    kit::Future<std::vector<ServiceCompany>> reading = repository_->getCompanies(archived);
    rows = co_await std::move(reading);
  } catch (...) {
    // The failure is only noted here, because an outdated load that fails must not touch the phase
    // either.
    failed = true;
  }
  const auto current = [&] {
    return !disposed_ && mounted() && loads_.isCurrent(ticket, state().showingArchived);
  };
  // Example: a load for false is waiting when the flag turns true and a second load starts; the
  // first reply then stops here and the second one publishes.
  if (!current()) co_return;
  if (failed) {
    update([](ServiceCompanyRegister next) {
      next.phase = ServiceCompanyLoadPhase::failure;
      return next;
    });
    co_return;
  }
  // Newest first; the order of equal instants is left as read.
  std::stable_sort(rows.begin(), rows.end(), [](const ServiceCompany& a, const ServiceCompany& b) {
    // The strict comparison gives false both ways for equal instants, as the sort requires.
    return b.createdAt < a.createdAt;
  });
  // List and phase change in one update, so no watcher sees ready beside the previous list.
  update([&rows](ServiceCompanyRegister next) {
    next.companies = std::move(rows);
    next.phase = ServiceCompanyLoadPhase::ready;
    return next;
  });
}

kit::Future<void> ServiceCompanyController::setShowingArchived(bool archived) {
  auto self = sharedSelf<ServiceCompanyController>();
  if (disposed_ || !mounted()) co_return;
  // The flag must change before the load, which reads it from the state; this also outdates any
  // load in flight for the other list.
  update([archived](ServiceCompanyRegister next) {
    next.showingArchived = archived;
    return next;
  });
  co_await loadCompanies();
}

kit::Future<void> ServiceCompanyController::reloadAfter(kit::Future<void> write) {
  auto self = sharedSelf<ServiceCompanyController>();
  // A failed write throws out of here and skips the reload. A failed reload is absorbed by
  // loadCompanies, so the caller still sees the write succeed.
  co_await std::move(write);
  co_await loadCompanies();
}

kit::Future<void> ServiceCompanyController::addCompany(OrganizationSubmission company) {
  // createMode is not passed on; createPlatformOrganization has already acted on it.
  return reloadAfter(
      repository_->addCompany(company.email, company.isDemo, company.name, company.phone, company.taxNumber));
}

kit::Future<void> ServiceCompanyController::updateCompany(OrganizationId id, OrganizationSubmission company) {
  return reloadAfter(repository_->updateCompany(std::move(id), company.email, company.isDemo, company.name,
                                                company.phone, company.taxNumber));
}

kit::Future<void> ServiceCompanyController::changeStatus(OrganizationId id, ServiceCompanyStatus status) {
  return reloadAfter(repository_->updateStatus(std::move(id), status));
}

kit::Future<void> ServiceCompanyController::archiveCompany(OrganizationId id) {
  return reloadAfter(repository_->archiveCompany(std::move(id)));
}

kit::Future<void> ServiceCompanyController::restoreCompany(OrganizationId id) {
  auto self = sharedSelf<ServiceCompanyController>();
  kit::Future<void> restoring = repository_->restoreCompany(std::move(id));
  co_await std::move(restoring);
  // The restore has already taken effect at this point; without a live register there is just
  // nothing left to refresh.
  if (disposed_ || !mounted()) co_return;
  // Cleared only after a successful restore, so a failed one leaves the archive on show. This step
  // between write and load is why reloadAfter is not used.
  update([](ServiceCompanyRegister next) {
    next.showingArchived = false;
    return next;
  });
  co_await loadCompanies();
}

void ServiceCompanyController::dispose() {
  loads_.invalidate();
  // Nothing resets this flag; it also stops loads that are asked for after disposal.
  disposed_ = true;
}

const kit::NotifierProvider<ServiceCompanyController> serviceCompanyControllerProvider =
    kit::NotifierProvider<ServiceCompanyController>([](kit::Ref& ref) {
      // A new session gets a new register: the previous person's list is not shown to the next one.
      ref.watch(sessionAuthEpochProvider);
      auto controller =
          std::make_shared<ServiceCompanyController>(ref.watch(serviceCompanyRepositoryProvider));
      // A weak pointer keeps this callback from extending the controller's life.
      ref.onDispose([weak = std::weak_ptr<ServiceCompanyController>(controller)] {
        if (auto c = weak.lock()) c->dispose();
      });
      return controller;
    }).named("serviceCompanyControllerProvider");

const kit::Provider<ServiceCompanyLoadPhase> serviceCompanyLoadPhaseProvider =
    kit::Provider<ServiceCompanyLoadPhase>([](kit::Ref& ref) {
      return ref.watch(serviceCompanyControllerProvider).phase;
    }).named("serviceCompanyLoadPhaseProvider");

ServiceCompanyCounts countServiceCompanies(const std::vector<ServiceCompany>& companies) {
  ServiceCompanyCounts counts;
  for (const ServiceCompany& company : companies) {
    // Each listed status has one counter, so for these three statuses the counters add up to the
    // list's size.
    switch (company.status) {
      case ServiceCompanyStatus::pendingApproval:
        ++counts.pendingApproval;
        break;
      case ServiceCompanyStatus::active:
        ++counts.active;
        break;
      case ServiceCompanyStatus::suspended:
        ++counts.suspended;
        break;
    }
  }
  return counts;
}

kit::Future<void> createPlatformOrganization(std::shared_ptr<ServiceCompanyController> register_,
                                             std::shared_ptr<OwnedOrganizationCreator> creator,
                                             std::function<void()> afterOwnedCreation,
                                             OrganizationSubmission submission) {
  // Only this mode reaches the register; any other value takes the owned path below.
  if (submission.createMode == PlatformOrganizationCreateMode::forAnotherOwner) {
    co_await register_->addCompany(std::move(submission));
    co_return;
  }
  // The draft takes four fields of the form; isDemo is not carried over.
  OwnedOrganizationDraft draft{.name = submission.name,
                               .taxNumber = submission.taxNumber,
                               .companyEmail = submission.email,
                               .companyPhone = submission.phone};
  kit::Future<OrganizationId> creating = creator->createForCurrentIdentity(std::move(draft));
  (void)co_await std::move(creating);
  // Skipped when the creation throws; an empty function is allowed.
  if (afterOwnedCreation) afterOwnedCreation();
}

}  // namespace talvaris::platform_admin
