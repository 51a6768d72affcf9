// The workforce of a machine-service work order on its page: workforceServiceSection() is the page's
// "service_workforce" section (module "technicians"). A reader with "technicians.view" sees every
// assignment and time entry of the order; one with only "technicians.self_service" sees their own, from
// their worker card; one with neither, or no worker of the organization, sees nothing. Writes are offered
// only while both the workforce and the work-orders module allow them and neither is read-only.
//
//   entry.slots.add(workOrderDetailsSectionsSlot,
//                   std::make_shared<const WorkOrderDetailsSection>(workforceServiceSection()));
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"

namespace talvaris::workforce_targets {

class ServiceWorkforceSection final : public kit::ui::ConsumerWidget {
 public:
  ServiceWorkforceSection(OrganizationId organizationId, WorkOrderId workOrderId)
      : organizationId(std::move(organizationId)), workOrderId(std::move(workOrderId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const OrganizationId organizationId;
  const WorkOrderId workOrderId;
};

work_orders::WorkOrderDetailsSection workforceServiceSection();

}  // namespace talvaris::workforce_targets
