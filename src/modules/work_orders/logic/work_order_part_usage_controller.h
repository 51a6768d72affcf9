// The part usages of the active organization's work orders (read only), and the store they come from. The
// controller follows the context snapshot (reload) and the auth epoch (empty list); a member needs
// "machine_service_work_orders.view", without it the list is empty, not an error.
//
//   auto usages = container.read(talvaris::work_orders::workOrderPartUsageControllerProvider.notifier());
//   co_await usages->refresh();
//   const auto& state = container.read(talvaris::work_orders::workOrderPartUsageControllerProvider);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "src/core/ids.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/model/work_order_part_usage.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::work_orders {

class WorkOrderPartUsageRepository;

class WorkOrderPartUsageStore {
 public:
  virtual ~WorkOrderPartUsageStore() = default;
  virtual kit::Future<std::vector<WorkOrderPartUsage>> readForOrganization(OrganizationId organizationId) = 0;
};

class RepositoryWorkOrderPartUsageStore final : public WorkOrderPartUsageStore {
 public:
  explicit RepositoryWorkOrderPartUsageStore(std::shared_ptr<const WorkOrderPartUsageRepository> repository)
      : repository_(std::move(repository)) {}
  kit::Future<std::vector<WorkOrderPartUsage>> readForOrganization(OrganizationId organizationId) override;

 private:
  std::shared_ptr<const WorkOrderPartUsageRepository> repository_;
};

// The organization's part usages in reply order (ready, or loading or failure).
using WorkOrderPartUsageHistoryState = kit::ListLoad<WorkOrderPartUsage>;

class WorkOrderPartUsageController final : public kit::Notifier<WorkOrderPartUsageHistoryState> {
 public:
  explicit WorkOrderPartUsageController(std::shared_ptr<WorkOrderPartUsageStore> store)
      : store_(std::move(store)) {}

  WorkOrderPartUsageHistoryState build() override;

  // Never fails: a failed read publishes the error state.
  kit::Future<void> loadUsages();
  // A new load (the section's retry).
  kit::Future<void> refresh();
  kit::Future<void> initialLoad() const { return initialLoad_; }
  kit::Future<void> currentLoad() const { return currentLoad_; }

 private:
  kit::Future<void> loadForSnapshot(ActiveOrganizationContextSnapshot snapshot);
  bool isCurrentLoad(const kit::RequestClock<>::Ticket& load,
                     const ActiveOrganizationContextSnapshot& snapshot, int epoch) const;
  void publish(WorkOrderPartUsageHistoryState state);
  void onSnapshot(const ActiveOrganizationContextSnapshot& snapshot);
  void onEpoch();

  std::shared_ptr<WorkOrderPartUsageStore> store_;
  kit::RequestClock<> loads_;
  kit::Future<void> initialLoad_;
  kit::Future<void> currentLoad_;
};

// Sum of quantity × unit cost, exact (the usage read refuses a work order whose sum needs more digits).
kit::Decimal workOrderPartUsageTotalCost(const std::vector<WorkOrderPartUsage>& usages);

extern const kit::Provider<std::shared_ptr<WorkOrderPartUsageStore>> workOrderPartUsageStoreProvider;
extern const kit::NotifierProvider<WorkOrderPartUsageController> workOrderPartUsageControllerProvider;
// Refreshes the stock projections after part usage for the given scope; does nothing until the
// composition root binds it.
extern const kit::Provider<std::function<kit::Future<void>(ScopeRecord)>>
    workOrderPartUsageProjectionRefreshProvider;

}  // namespace talvaris::work_orders
