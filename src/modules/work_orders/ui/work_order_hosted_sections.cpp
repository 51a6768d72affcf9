// The hosted sections of the work-order details page.
#include "src/modules/work_orders/ui/work_order_hosted_sections.h"

#include "src/modules/work_orders/ui/work_order_billing_summary_section.h"
#include "src/modules/work_orders/ui/work_order_parts_section.h"
#include "src/modules/work_orders/ui/work_order_report_section.h"

namespace talvaris::work_orders {

// Builds the three section factories the details page calls, each creating its widget from the
// order it is handed at call time; the lambdas capture nothing, so the value holds no order or
// context of its own.
WorkOrderDetailsHostedSections workOrderHostedSections() {
  using kit::ui::make;
  return WorkOrderDetailsHostedSections{
      .partsUsed = [](kit::ui::BuildContext&, const WorkOrder& order) -> kit::ui::WidgetPtr {
        // This section needs just the id, since it looks up the usages itself.
        return make<WorkOrderPartsSection>(order.id);
      },
      .completionReport = [](kit::ui::BuildContext&, const WorkOrder& order) -> kit::ui::WidgetPtr {
        return make<WorkOrderReportSection>(order);
      },
      .billingSummary = [](kit::ui::BuildContext&, const WorkOrder& order,
                           const ActiveOrganizationContextFingerprint& fingerprint) -> kit::ui::WidgetPtr {
        return make<WorkOrderBillingSummarySection>(order, fingerprint);
      }};
}

}  // namespace talvaris::work_orders
