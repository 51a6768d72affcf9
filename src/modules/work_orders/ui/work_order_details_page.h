// WorkOrderDetailsPage: one work order of the active organization at /machine-service-work-orders/:id: its
// fields, the edit dialog for people who may manage work orders, the execution status of an open order and
// the sections other modules host on it, in this order: parts used, the completion report, the contributed
// sections and, for a completed order, the billing summary.
//
//   make<WorkOrderDetailsPage>(talvaris::WorkOrderId::from(routeText));
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/module_entry/module_slots.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/organizations/scope_record.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/module_keys.h"

namespace talvaris::work_orders {

// A section another module contributes to the details page, shown when its module is allowed.
struct WorkOrderDetailsSection {
  std::string key;  // unique in the list
  ModuleKey requiredModuleKey;
  std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&, const WorkOrderId& workOrderId,
                                   const ScopeRecord&)>
      builder;
};

// The slot other modules fill; the provider lists its contributions in the root's module order (tests may
// override it with a list).
extern const ModuleSlot<WorkOrderDetailsSection> workOrderDetailsSectionsSlot;
extern const kit::Provider<std::vector<WorkOrderDetailsSection>> workOrderDetailsSectionsProvider;

// The sections of the work-order modules themselves, in their places on the page; an empty one takes no
// space.
struct WorkOrderDetailsHostedSections {
  std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&, const WorkOrder&)> partsUsed{};
  std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&, const WorkOrder&)> completionReport{};
  // Only for a completed order.
  std::function<kit::ui::WidgetPtr(kit::ui::BuildContext&, const WorkOrder&,
                                   const ActiveOrganizationContextFingerprint&)>
      billingSummary{};
};

extern const kit::Provider<WorkOrderDetailsHostedSections> workOrderDetailsHostedSectionsProvider;

// "/machine-service-work-orders/<id>", the id encoded as one path segment.
std::string workOrderDetailsLocation(const WorkOrderId& id);

class WorkOrderDetailsPage final : public kit::ui::ConsumerWidget {
 public:
  // None (a blank route id) shows the order as unavailable.
  explicit WorkOrderDetailsPage(std::optional<WorkOrderId> workOrderId)
      : workOrderId(std::move(workOrderId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::optional<WorkOrderId> workOrderId;
};

// The status of an order: a closed one says so, an open one offers the open states. A refused change shows
// its reason in a snack bar.
class WorkOrderExecutionStatusSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit WorkOrderExecutionStatusSection(WorkOrder workOrder) : workOrder(std::move(workOrder)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkOrder workOrder;
};

// The contributed sections for one order; "Duplicate service contribution" when two share a key.
class WorkOrderDetailsSections final : public kit::ui::ConsumerWidget {
 public:
  explicit WorkOrderDetailsSections(WorkOrderId workOrderId) : workOrderId(std::move(workOrderId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkOrderId workOrderId;
};

}  // namespace talvaris::work_orders
