// The completion report of a work order: the section on its details page (the report, or the button that
// completes the order with one) and the dialog in which the report is entered. The dialog writes nothing
// itself: it hands the report to `onSubmit` and shows a refusal in a snack bar, staying open.
//
//   make<WorkOrderReportSection>(order);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/modules/work_orders/model/work_order_report.h"

namespace talvaris::work_orders {

// The WorkOrdersTexts key of a field's message, or none when valid.
std::optional<std::string> workOrderReportRequired(std::string_view text);
std::optional<std::string> workOrderReportNonNegativeInteger(std::string_view text);
std::optional<std::string> workOrderReportNonNegativeAmount(std::string_view text);

class WorkOrderReportSection final : public kit::ui::ConsumerWidget {
 public:
  explicit WorkOrderReportSection(WorkOrder workOrder) : workOrder(std::move(workOrder)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkOrder workOrder;
};

class WorkOrderReportDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkOrderReportDialog(WorkOrder workOrder, std::function<kit::Future<void>(WorkOrderReport)> onSubmit)
      : workOrder(std::move(workOrder)), onSubmit(std::move(onSubmit)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkOrder workOrder;
  const std::function<kit::Future<void>(WorkOrderReport)> onSubmit;
};

// Opens the dialog for `workOrder` under the context guard; its save completes the order.
kit::Future<void> showWorkOrderReportDialog(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref,
                                            WorkOrder workOrder);

}  // namespace talvaris::work_orders
