// WorkOrderBillingSummarySection: what a completed work order cost (labour, the parts used, manually entered
// materials and other costs), read straight from the backend each time it is shown or its order changes,
// with amounts in the language's currency pattern with the code PLN.
//
//   make<WorkOrderBillingSummarySection>(order, fingerprint);
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::work_orders {

class WorkOrderBillingSummarySection final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkOrderBillingSummarySection(WorkOrder workOrder, ActiveOrganizationContextFingerprint contextFingerprint)
      : workOrder(std::move(workOrder)), contextFingerprint(std::move(contextFingerprint)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkOrder workOrder;
  const ActiveOrganizationContextFingerprint contextFingerprint;
};

}  // namespace talvaris::work_orders
