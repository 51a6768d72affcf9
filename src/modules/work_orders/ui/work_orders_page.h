// WorkOrdersPage: the organization's machine-service work orders at /machine-service-work-orders, with a
// search, the table (edit, cancel with confirmation, details on a row tap) and a header action that leads
// to the service requests, where work orders come from. A failed or refused load shows its text and a
// retry, never an empty list.
//
//   make<WorkOrdersPage>();
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"
#include "kit/ui/consumer.h"

namespace talvaris::work_orders {

class WorkOrdersPage final : public kit::ui::ConsumerWidget {
 public:
  WorkOrdersPage() = default;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

// The controller's published orders in a card: title, customer, device, schedule, status and actions.
class WorkOrderTable final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkOrderTable() = default;
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

// "-" unless both are set, else both by B5Formats::dateTime joined by an en dash.
std::string workOrderScheduleText(kit::ui::BuildContext& context, const std::optional<kit::DateTime>& start,
                                  const std::optional<kit::DateTime>& end);

}  // namespace talvaris::work_orders
