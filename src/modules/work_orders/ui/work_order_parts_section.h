// WorkOrderPartsSection: the parts used on one work order, from the organization's part usages (one load
// shared by every details page), with their costs and the total.
//
//   make<WorkOrderPartsSection>("w-1");
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::work_orders {

class WorkOrderPartsSection final : public kit::ui::ConsumerWidget {
 public:
  explicit WorkOrderPartsSection(WorkOrderId workOrderId) : workOrderId(std::move(workOrderId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkOrderId workOrderId;
};

}  // namespace talvaris::work_orders
