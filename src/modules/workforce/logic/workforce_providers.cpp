// The workforce loaders and guards.
#include "src/modules/workforce/logic/workforce_providers.h"

#include <algorithm>
#include <set>
#include <vector>

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/scoped_module_read.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::workforce {
namespace {

void requireCurrent(const kit::Ref& ref, const WorkforceScope& scope) {
  requireWorkforceScopeCurrent(ref, scope);
}

kit::Future<void> requireRead(kit::Ref ref, WorkforceScope scope) {
  return requireWorkforceRead(std::move(ref), std::move(scope), {"technicians.view"});
}

void reportReadDenial(const kit::Ref& ref, const WorkforceScope& scope, const std::exception_ptr& failure) {
  reportWorkforceReadDenial(ref, scope, failure);
}

kit::Future<WorkforcePageResult> loadPage(kit::Ref ref, WorkforcePageKey key) {
  kit::Future<void> guard = requireRead(ref, key.scope);
  co_await guard;

  const std::string organizationId = key.scope.organizationId();
  std::exception_ptr failure;
  try {
    std::shared_ptr<WorkforceRepository> repository = ref.watch(workforceRepositoryProvider);
    WorkforcePageResult page = co_await repository->list(key.afterId, key.archived, organizationId);
    requireCurrent(ref, key.scope);
    for (const OrganizationWorker& worker : page.workers) {
      if (worker.organizationId != organizationId) throw kit::FormatError("Workforce scope mismatch");
    }
    co_return page;
  } catch (...) {
    failure = std::current_exception();
  }
  reportReadDenial(ref, key.scope, failure);
  std::rethrow_exception(failure);
}

kit::Future<OrganizationWorker> loadWorker(kit::Ref ref, WorkforceWorkerKey key) {
  kit::Future<void> guard = requireRead(ref, key.scope);
  co_await guard;
  if (key.scope.organizationId() != key.organizationId) throw WorkforceFailure("workforce.access_denied");
  std::exception_ptr failure;
  try {
    std::shared_ptr<WorkforceRepository> repository = ref.watch(workforceRepositoryProvider);
    OrganizationWorker worker = co_await repository->get(key.organizationId, key.workerId);
    requireCurrent(ref, key.scope);
    if (worker.organizationId != key.organizationId || worker.workerId != key.workerId)
      throw kit::FormatError("Workforce scope mismatch");
    co_return worker;
  } catch (...) {
    failure = std::current_exception();
  }
  reportReadDenial(ref, key.scope, failure);
  std::rethrow_exception(failure);
}

}  // namespace

void requireWorkforceScopeCurrent(const kit::Ref& ref, const WorkforceScope& scope) {
  if (!ref.mounted() || !projects::projectScopeIsCurrent(ref, scope))
    throw StaleActiveOrganizationContextException();
}

kit::Future<void> requireWorkforceRead(kit::Ref ref, WorkforceScope scope,
                                       std::vector<std::string> capabilities) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  if (!co_await awaitScopedModuleRead(ref, scope, techniciansModuleKey(), std::move(capabilities)))
    throw WorkforceFailure("workforce.access_denied");
}

void reportWorkforceReadDenial(const kit::Ref& ref, const WorkforceScope& scope,
                               const std::exception_ptr& failure) {
  if (ref.mounted() && projects::projectScopeIsCurrent(ref, scope) &&
      isWorkforceFailure(failure, "workforce.access_denied"))
    ref.read(workforceDenialReporterProvider)(scope);
}

std::size_t WorkforcePageKeyHash::operator()(const WorkforcePageKey& key) const {
  return kit::hashValues(key.afterId.value_or(""), key.archived, WorkforceScopeHash{}(key.scope));
}

std::size_t WorkforceWorkerKeyHash::operator()(const WorkforceWorkerKey& key) const {
  return kit::hashValues(key.organizationId, key.workerId, WorkforceScopeHash{}(key.scope));
}

std::size_t WorkforceWriteKeyHash::operator()(const WorkforceWriteKey& key) const {
  return kit::hashValues(key.archive, WorkforceScopeHash{}(key.scope));
}

const kit::Provider<std::shared_ptr<WorkforceRepository>> workforceRepositoryProvider =
    kit::Provider<std::shared_ptr<WorkforceRepository>>([](kit::Ref&)
                                                            -> std::shared_ptr<WorkforceRepository> {
      throw kit::StateError("WorkforceRepository must be bound by composition");
    }).named("workforceRepositoryProvider");

const kit::FutureProvider<WorkforcePageResult>::Family<WorkforcePageKey, WorkforcePageKeyHash>
    workforcePagesProvider =
        kit::FutureProvider<WorkforcePageResult>::family<WorkforcePageKey, WorkforcePageKeyHash>(
            [](kit::Ref& ref, const WorkforcePageKey& key) { return loadPage(ref, key); })
            .named("workforcePagesProvider")
            .autoDispose();

const kit::FutureProvider<OrganizationWorker>::Family<WorkforceWorkerKey, WorkforceWorkerKeyHash>
    workforceWorkerProvider =
        kit::FutureProvider<OrganizationWorker>::family<WorkforceWorkerKey, WorkforceWorkerKeyHash>(
            [](kit::Ref& ref, const WorkforceWorkerKey& key) { return loadWorker(ref, key); })
            .named("workforceWorkerProvider")
            .autoDispose();

const kit::Provider<bool>::Family<WorkforceWriteKey, WorkforceWriteKeyHash> workforceCanWriteProvider =
    kit::Provider<bool>::family<WorkforceWriteKey, WorkforceWriteKeyHash>([](kit::Ref& ref,
                                                                             const WorkforceWriteKey& key) {
      const WorkforceScope live = watchScopeRecord(ref);
      (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
      const auto& decision = ref.watch(currentModuleAccessProvider(techniciansModuleKey()));
      if (live != key.scope) return false;
      if (decision.isLoading() || decision.hasError() || !decision.hasValue() ||
          !decision.requireValue().isAllowed())
        return false;
      return watchCurrentPersonCanPerform(ref, key.archive ? "technicians.archive" : "technicians.manage");
    })
        .named("workforceCanWriteProvider")
        .autoDispose();

const kit::Provider<WorkforceDenialReporter> workforceDenialReporterProvider =
    kit::Provider<WorkforceDenialReporter>([](kit::Ref& ref) -> WorkforceDenialReporter {
      return [ref](const WorkforceScope& scope) {
        reportOrganizationOperationAuthorizationDenied(
            ref, OrganizationOperationDenialContext{.epoch = scope.epoch, .snapshot = scope.snapshot});
      };
    }).named("workforceDenialReporterProvider");

}  // namespace talvaris::workforce
