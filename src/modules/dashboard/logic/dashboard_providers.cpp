// The dashboard's access and value providers: each checks the context snapshot and the auth epoch after
// every wait, so an answer of an earlier organization or session is never shown.
#include "src/modules/dashboard/logic/dashboard_providers.h"

#include <chrono>
#include <set>

#include "kit/async/helpers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/dashboard/data/dashboard_metric_rpc.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::dashboard {

namespace {

// Decides who may see a contribution's tile and reads its value. Both coroutines note the context
// snapshot and the auth epoch before their first wait and compare them again before they hand out
// an answer. The value read first waits for the access grant and goes on only if that grant was
// made for the same snapshot and epoch. The providers at the end start these coroutines per
// contribution.
bool isCurrent(const kit::Ref& ref, const ActiveOrganizationContextSnapshot& snapshot, int epoch) {
  return ref.mounted() &&
         ref.read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(snapshot) &&
         sessionEpochIsCurrent(ref, epoch);
}

// Takes ref and contribution by value: the coroutine outlives the provider callback's references
// across its waits.
kit::Future<std::optional<DashboardContributionAccess>> decideAccess(kit::Ref ref,
                                                                     DashboardContributionRef contribution) {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  // The role is checked first because it needs no wait; a person without a fitting role causes no
  // module access or capability read.
  if (!snapshot.fingerprint ||
      !contribution->allowedRoleKeys().contains(snapshot.fingerprint->membershipRole))
    co_return std::nullopt;
  kit::Future<ModuleAccessDecision> deciding =
      ref.watch(currentModuleAccessProvider(contribution->moduleKey()).future());
  const ModuleAccessDecision decision = co_await deciding;
  // The provider may have been disposed during the wait, so mounted is tested before ref is used
  // again for the rights.
  if (!ref.mounted() || !decision.isAllowed()) co_return std::nullopt;
  kit::Future<CapabilityRights> granted = watchCurrentPersonRightsIn(ref, *snapshot.fingerprint);
  const CapabilityRights rights = co_await granted;
  if (!isCurrent(ref, snapshot, epoch)) co_return std::nullopt;
  if (!rights.canPerform(contribution->capabilityKey())) co_return std::nullopt;
  // Stores the snapshot and epoch the decision was made for; readValue compares them with its own.
  co_return DashboardContributionAccess{
      .authEpoch = epoch, .readOnly = decision.readOnly(), .snapshot = snapshot};
}

// Fails instead of returning an empty result: without a valid grant it throws the stale-context
// error, also when access was simply refused.
kit::Future<DashboardMetricResult> readValue(kit::Ref ref, DashboardContributionRef contribution) {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  const DashboardMetricExecutionPolicy policy = ref.watch(dashboardMetricExecutionPolicyProvider);
  const std::optional<DashboardMetricPeriod> period =
      ref.watch(dashboardContributionPeriodProvider(contribution));
  kit::Future<std::optional<DashboardContributionAccess>> deciding =
      ref.watch(dashboardContributionAccessProvider(contribution).future());
  const std::optional<DashboardContributionAccess> access = co_await deciding;
  if (!ref.mounted() || !access || access->snapshot != snapshot || access->authEpoch != epoch)
    throw StaleActiveOrganizationContextException();
  // The fingerprint is present here: a grant is made only with one, and the grant's snapshot
  // equals this one.
  const OrganizationId organizationId = snapshot.fingerprint->organizationId;
  // The revision numbers themselves are not used. Watching them makes the read run again when one
  // of these modules marks its data as changed in this organization.
  for (const ModuleKey& module : contribution->refreshOnModuleKeys())
    (void)ref.watch(dashboardModuleDataRevisionProvider({module, organizationId}));
  std::exception_ptr failure;
  try {
    // Bound only when a reader calls the backend.
    DashboardMetricRpc rpc = [ref](const std::string& function, kit::Json params) {
      return ref.read(dashboardMetricRpcProvider)(function, std::move(params));
    };
    kit::Future<DashboardMetricResult> read = contribution->read(organizationId, period, std::move(rpc));
    // The limit covers the reader's whole answer, not each backend call. Running out of time ends
    // in the same handler as an error of the reader.
    DashboardMetricResult result = co_await kit::timeout(read, policy.timeLimit);
    // Drops an answer that arrives after a switch of organization or session. This throw also
    // passes through the handler below.
    if (!isCurrent(ref, snapshot, epoch)) throw StaleActiveOrganizationContextException();
    co_return result;
  } catch (...) {
    failure = std::current_exception();
  }
  if (ref.mounted()) {
    // Reports under the epoch and snapshot from the start of the read, so a late denial is not
    // charged to the context that is active by now.
    const ScopeRecord denial{.epoch = epoch, .snapshot = snapshot};
    reportThrownOrganizationOperationAuthorizationDenied(ref, failure, denial);
  }
  // The original error goes on to the provider, where the tile shows it as failed.
  std::rethrow_exception(failure);
}

}  // namespace

// Entries are keyed by the address of the contribution object: two objects with equal content get
// separate entries.
const kit::FutureProvider<std::optional<DashboardContributionAccess>>::Family<DashboardContributionRef,
                                                                              DashboardContributionRefHash>
    dashboardContributionAccessProvider =
        kit::FutureProvider<std::optional<DashboardContributionAccess>>::family<DashboardContributionRef,
                                                                                DashboardContributionRefHash>(
            [](kit::Ref& ref, const DashboardContributionRef& contribution) {
              return decideAccess(ref, contribution);
            })
            .named("dashboardContributionAccessProvider")
            .autoDispose();

const kit::FutureProvider<DashboardMetricResult>::Family<DashboardContributionRef,
                                                         DashboardContributionRefHash>
    dashboardContributionValueProvider =
        kit::FutureProvider<DashboardMetricResult>::family<DashboardContributionRef,
                                                           DashboardContributionRefHash>(
            [](kit::Ref& ref, const DashboardContributionRef& contribution) {
              return readValue(ref, contribution);
            })
            .named("dashboardContributionValueProvider")
            .autoDispose();

// Each contribution's reader receives this absent period as its second argument.
const kit::Provider<std::optional<DashboardMetricPeriod>>::Family<DashboardContributionRef,
                                                                  DashboardContributionRefHash>
    dashboardContributionPeriodProvider =
        kit::Provider<std::optional<DashboardMetricPeriod>>::family<DashboardContributionRef,
                                                                    DashboardContributionRefHash>(
            [](kit::Ref&, const DashboardContributionRef&) { return std::optional<DashboardMetricPeriod>(); })
            .named("dashboardContributionPeriodProvider")
            .autoDispose();

const kit::Provider<DashboardMetricExecutionPolicy> dashboardMetricExecutionPolicyProvider =
    kit::Provider<DashboardMetricExecutionPolicy>([](kit::Ref&) {
      return DashboardMetricExecutionPolicy{.timeLimit = std::chrono::seconds(15)};
    }).named("dashboardMetricExecutionPolicyProvider");

}  // namespace talvaris::dashboard
