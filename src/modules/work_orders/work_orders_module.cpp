// The machine-service work orders' entry.
#include "src/modules/work_orders/work_orders_module.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/work_orders/ui/work_orders_customer_contribution.h"

#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/modules/work_orders/ui/work_orders_page.h"
#include "src/modules/work_orders/work_orders_bindings.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::work_orders {

ModuleEntry moduleEntry() {
  const ModuleKey gate = module_keys::machineServiceWorkOrders();
  ModuleEntry entry{
      .name = "machine_service_work_orders",
      .module = machineServiceWorkOrdersExtension(),
      // The reports module the work orders integrate.
      .alsoDefines = {reportsExtension()},
      .routes = {{.route = {.path = "/machine-service-work-orders", .gate = gate},
                  .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                    return kit::ui::make<WorkOrdersPage>();
                  }},
                 {.route = {.path = "/machine-service-work-orders/:workOrderId", .gate = gate},
                  .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
                    return kit::ui::make<WorkOrderDetailsPage>(WorkOrderId::from(a.value("workOrderId")));
                  }},
                 {.route = {.path = "/work-orders",
                            .gate = std::nullopt,
                            .redirectTo = std::string("/machine-service-work-orders")}}},
      // The work-order sections: parts used, completion report and cost summary on the details page, the
      // service schedule in the calendar, the stock refresh after part usage.
      .rootOverrides = [](const ModuleContext&) { return workOrderSectionProviderOverrides(); }};
  entry.texts = {{.file = "src/modules/work_orders/texts/work_orders_keyed_texts.inc",
                  .rows = workOrdersKeyedTextTable(),
                  .sentenceKeys = WorkOrdersTexts("en").table().sentenceKeys}};
  // The work orders' records on the customer card.
  entry.slots.add(customers::customerCardActionsSlot,
                  customers::customerCardContribution(&workOrdersCustomerAction));
  return entry;
}

}  // namespace talvaris::work_orders
