// The work-order sections' bindings.
#include "src/modules/work_orders/work_orders_bindings.h"

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/model/calendar_capabilities.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/logic/stock_movement_controller.h"
#include "src/modules/work_orders/data/work_order_schedule_repository.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/ui/service_schedule_calendar.h"
#include "src/modules/work_orders/ui/work_order_hosted_sections.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/module_access_decision.h"

namespace talvaris {
namespace {

class CheckedWorkOrderScheduleLoader final : public WorkOrderScheduleLoader {
 public:
  explicit CheckedWorkOrderScheduleLoader(kit::Ref ref)
      : ref_(std::move(ref)),
        repository_(std::make_shared<const WorkOrderScheduleRepository>(ref_.read(backendClientProvider))) {}

  kit::Future<WorkOrderCalendarSchedule> getForRange(OrganizationId organizationId, kit::DateTime rangeStart,
                                                     kit::DateTime rangeEnd) override {
    kit::Ref ref = ref_;
    std::shared_ptr<const WorkOrderScheduleRepository> repository = repository_;
    const char* const unavailable = "Calendar unavailable";
    for (const ModuleKey* key : {&calendarModuleKey(), &machineServiceWorkOrdersModuleKey()}) {
      const ModuleAccessDecision decision = co_await ref.read(currentModuleAccessProvider(*key).future());
      if (!decision.isAllowed()) throw kit::StateError(unavailable);
    }
    const ActiveOrganizationContextSnapshot snapshot = ref.read(activeOrganizationContextSnapshotProvider);
    if (!snapshot.fingerprint || !(snapshot.fingerprint->organizationId == organizationId)) {
      throw kit::StateError(unavailable);
    }
    // A member waits for the member's capability keys.
    const bool canView = co_await awaitCurrentPersonCanPerformOrganizationCapability(
        ref, calendar::kViewCapability, std::optional<std::string>(snapshot.fingerprint->membershipRole));
    if (!canView) throw kit::StateError(unavailable);
    co_return co_await repository->getForRange(std::move(organizationId), rangeStart, rangeEnd);
  }

 private:
  kit::Ref ref_;
  std::shared_ptr<const WorkOrderScheduleRepository> repository_;
};

// The stock projections after part usage: the movements (owners) and the parts, each for a scope that is
// still the current one.
kit::Future<void> refreshStockProjections(kit::Ref ref, CalendarScope scope) {
  auto guard = [&ref, &scope] {
    if (!(ref.read(activeOrganizationContextSnapshotProvider) == scope.snapshot) ||
        ref.read(sessionAuthEpochProvider) != scope.authEpoch) {
      throw StaleActiveOrganizationContextException();
    }
  };
  guard();
  const bool owner =
      scope.snapshot.fingerprint && kit::text::trim(scope.snapshot.fingerprint->membershipRole) == "owner";
  if (owner) {
    co_await ref.read(stockMovementControllerProvider.notifier())->refreshForSnapshot(scope.snapshot);
    guard();
  }
  co_await ref.read(inventoryControllerProvider.notifier())->refreshForSnapshot(scope.snapshot);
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
            const kit::AsyncValue<ModuleAccessDecision>& access =
                ref.watch(currentModuleAccessProvider(machineServiceWorkOrdersModuleKey()));
            std::vector<CalendarWeekContribution> contributions;
            if (access.valueOrNull() && access.valueOrNull()->isAllowed()) {
              contributions.push_back(
                  serviceWorkOrderCalendarContribution(ref.watch(workOrderCalendarScheduleLoaderProvider)));
            }
            return contributions;
          }),
          workOrderPartUsageProjectionRefreshProvider.overrideWith([](kit::Ref& ref) {
            kit::Ref held = ref;
            return std::function<kit::Future<void>(CalendarScope)>(
                [held](CalendarScope scope) { return refreshStockProjections(held, std::move(scope)); });
          })};
}

}  // namespace talvaris
