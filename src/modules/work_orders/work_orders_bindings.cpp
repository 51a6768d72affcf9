// The work-order sections' bindings.
#include "src/modules/work_orders/work_orders_bindings.h"

#include <set>
#include <string>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/model/calendar_capabilities.h"
#include "src/modules/calendar/model/calendar_module_definition.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/logic/stock_movement_controller.h"
#include "src/modules/work_orders/data/work_order_schedule_repository.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/ui/service_schedule_calendar.h"
#include "src/modules/work_orders/ui/work_order_hosted_sections.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::work_orders {
namespace {

// Reads the schedule only for the current organization and scope, with "calendar.view" and both modules
// allowed, before and after the read; a read that straddles a change of context, session or rights is
// never returned.
class CheckedWorkOrderScheduleLoader final : public WorkOrderScheduleLoader {
 public:
  // The repository is built once from the backend client read here and shared by all reads of this
  // loader.
  explicit CheckedWorkOrderScheduleLoader(kit::Ref ref)
      : ref_(std::move(ref)),
        repository_(std::make_shared<const WorkOrderScheduleRepository>(ref_.read(backendClientProvider))) {}

  // The arguments are taken by value because the coroutine uses them after it has been suspended,
  // when a caller's own variables may be gone.
  kit::Future<WorkOrderCalendarSchedule> getForRange(OrganizationId organizationId, kit::DateTime rangeStart,
                                                     kit::DateTime rangeEnd) override {
    // Copies of the members move into the coroutine's frame, so the steps after an await do not
    // reach back into the loader.
    kit::Ref ref = ref_;
    std::shared_ptr<const WorkOrderScheduleRepository> repository = repository_;
    // Taken once, before the first await, as the mark against which every later check compares.
    // Reading it again further down would hide the very change that the checks look for.
    const ScopeRecord scope{.epoch = ref.read(sessionAuthEpochProvider),
                            .snapshot = ref.read(activeOrganizationContextSnapshotProvider)};
    // Throws when the context or session has moved on since the start, or when the recorded scope
    // is not that of the requested organization.
    auto current = [&ref, &scope, &organizationId] {
      if (!scopeRecordIsCurrent(ref, scope) || !scopeRecordHolds(scope, organizationId)) {
        throw StaleActiveOrganizationContextException();
      }
    };
    co_await requireAccess(ref, scope, current);
    WorkOrderCalendarSchedule schedule =
        co_await repository->getForRange(organizationId, rangeStart, rangeEnd);
    // Runs before the second rights check, so a switch of organization during the read is reported
    // as a stale context and not as a missing right.
    current();
    // Asked again because rights can be withdrawn while the read runs. If "calendar.view" is taken
    // away in that time, the schedule already fetched is dropped here.
    co_await requireAccess(ref, scope, current);
    co_return schedule;
  }

 private:
  // Checks the capability first, then the modules one after the other. The context is checked
  // again after each await, so an answer that belongs to an earlier context is not judged.
  template <class Current>
  static kit::Future<void> requireAccess(kit::Ref ref, ScopeRecord scope, Current current) {
    // One text serves all refusals, so the error does not tell which right or module was missing.
    const char* const unavailable = "Calendar unavailable";
    current();
    const CapabilityRights rights = co_await readCurrentPersonRightsIn(ref, *scope.snapshot.fingerprint);
    current();
    if (!rights.canPerform(calendar::kViewCapability)) throw kit::StateError(unavailable);
    // The first refusal ends the loop: without the calendar module, the work-order module is not
    // asked about.
    for (const ModuleKey* key : {&calendarModuleKey(), &machineServiceWorkOrdersModuleKey()}) {
      const ModuleAccessDecision decision = co_await ref.read(currentModuleAccessProvider(*key).future());
      current();
      if (!decision.isAllowed()) throw kit::StateError(unavailable);
    }
  }

  kit::Ref ref_;
  std::shared_ptr<const WorkOrderScheduleRepository> repository_;
};

// The stock projections after part usage: the movements (owners) and the parts, each for a scope that is
// still the current one.
kit::Future<void> refreshStockProjections(kit::Ref ref, ScopeRecord scope) {
  // Compares the whole snapshot and the session epoch with those the usage was recorded under, and
  // throws when either differs.
  auto guard = [&ref, &scope] {
    if (!(ref.read(activeOrganizationContextSnapshotProvider) == scope.snapshot) ||
        !sessionEpochIsCurrent(ref, scope.epoch)) {
      throw StaleActiveOrganizationContextException();
    }
  };
  guard();
  // A scope without a fingerprint counts as not an owner, so the movements are skipped for it.
  const bool owner =
      scope.snapshot.fingerprint && scope.snapshot.fingerprint->membershipRole == MembershipRole::owner;
  if (owner) {
    co_await ref.read(inventory::stockMovementControllerProvider.notifier())
        ->refreshForSnapshot(scope.snapshot);
    // A change of context during the first refresh stops here, before the parts are refreshed for
    // a scope that is no longer current.
    guard();
  }
  co_await ref.read(inventory::inventoryControllerProvider.notifier())->refreshForSnapshot(scope.snapshot);
  // The last check lets the returned future fail if the context changed during the parts refresh,
  // instead of reporting success for an old scope.
  guard();
}

}  // namespace

const kit::Provider<std::shared_ptr<WorkOrderScheduleLoader>> workOrderCalendarScheduleLoaderProvider =
    kit::Provider<std::shared_ptr<WorkOrderScheduleLoader>>([](kit::Ref& ref) {
      return std::shared_ptr<WorkOrderScheduleLoader>(std::make_shared<CheckedWorkOrderScheduleLoader>(ref));
    }).named("workOrderCalendarScheduleLoaderProvider");

std::vector<kit::Override> workOrderSectionProviderOverrides() {
  return {workOrderDetailsHostedSectionsProvider.overrideWithValue(workOrderHostedSections()),
          calendarWeekContributionsProvider.overrideWith([](kit::Ref& ref) {
            (void)ref.watch(activeOrganizationContextSnapshotProvider);
            (void)ref.watch(sessionAuthEpochProvider);
            (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
            // The three values watched above are discarded on purpose: watching is enough to build
            // the list anew when the organization, the session or the person's capabilities
            // change.
            const kit::AsyncValue<ModuleAccessDecision>& access =
                ref.watch(currentModuleAccessProvider(machineServiceWorkOrdersModuleKey()));
            std::vector<CalendarWeekContribution> contributions;
            // Only a loaded refusal leaves it out: while the decision loads or after it failed, the loader
            // refuses each read itself.
            const bool denied = !access.isLoading() && !access.hasError() && access.valueOrNull() &&
                                !access.valueOrNull()->isAllowed();
            if (!denied) {
              // The loader is watched, not read once, so a replaced loader reaches the calendar.
              contributions.push_back(
                  serviceWorkOrderCalendarContribution(ref.watch(workOrderCalendarScheduleLoaderProvider)));
            }
            return contributions;
          }),
          workOrderPartUsageProjectionRefreshProvider.overrideWith([](kit::Ref& ref) {
            // The callback is kept after this builder returns, so it holds its own copy of the ref
            // and not the reference passed in.
            kit::Ref held = ref;
            // The scope comes from the caller at each call, so the refresh is tied to the usage
            // just recorded and not to the scope that was current when the callback was made.
            return std::function<kit::Future<void>(ScopeRecord)>(
                [held](ScopeRecord scope) { return refreshStockProjections(held, std::move(scope)); });
          })};
}

}  // namespace talvaris::work_orders
