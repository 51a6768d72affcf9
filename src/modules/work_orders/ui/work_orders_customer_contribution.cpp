// The customer-card contribution of the work orders.
#include "src/modules/work_orders/ui/work_orders_customer_contribution.h"

#include <map>

#include "kit/router/location.h"
#include "src/modules/customers/data/customer_module_records_rpc.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/customers/ui/customer_module_slot.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"

namespace talvaris::work_orders {
namespace {

// Ties the shared customer-records call to the work orders' RPC. It holds no state, so a plain
// pointer to it can serve as the contribution's `fetch`, and each call brings its own client and
// cursor.
kit::Future<kit::Json> fetchWorkOrderRecords(std::shared_ptr<kit::backend::Client> client,
                                             customers::CustomerRef customer,
                                             std::optional<std::string> after) {
  return customers::fetchCustomerModuleRecords(std::move(client), "get_machine_work_orders_customer_records",
                                               std::move(customer), std::move(after));
}

// These seven keys have to match `allowedStatuses` in the contribution below. A status allowed
// there but absent here would pass as a record and have no label.
std::optional<std::string> recordStatusLabelKey(const std::optional<std::string>& status) {
  static const std::map<std::string, std::string> keys = {
      {"planned", "customerWorkPlanned"},
      {"assigned", "customerWorkAssigned"},
      {"in_progress", "customerWorkInProgress"},
      {"waiting_for_parts", "customerWorkWaitingParts"},
      {"waiting_for_customer", "customerWorkWaitingCustomer"},
      {"completed", "customerWorkCompleted"},
      {"cancelled", "customerWorkCancelled"}};
  if (!status) return std::nullopt;
  const auto found = keys.find(*status);
  // An unknown status gives no key instead of throwing, which leaves the caller to decide what to
  // show.
  if (found == keys.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold references into it.
// The designated initializers have to follow the order of the fields in the struct.
const WorkOrdersCustomerContribution& workOrdersCustomerContribution() {
  static const WorkOrdersCustomerContribution contribution{
      .key = "customer_machine_work_orders",
      .requiredModule = machineServiceWorkOrdersModuleKey(),
      .displayNameKey = "moduleMachineServiceWorkOrdersName",
      .iconKey = "work_orders",
      .sortOrder = 500,
      .requiredReadCapability = kWorkOrdersViewCapability,
      .records = WorkOrdersCustomerRecordsSpec{
          .sourceModule = machineServiceWorkOrdersModuleKey(),
          .requiredReadCapability = kWorkOrdersViewCapability,
          .titleKey = "moduleMachineServiceWorkOrdersName",
          .allowedStatuses = {"planned", "assigned", "in_progress", "waiting_for_parts",
                              "waiting_for_customer", "completed", "cancelled"},
          .fetch = &fetchWorkOrderRecords,
          .routeOf =
              [](const std::string& id) {
                // A route is needed for every record, so an id that makes no WorkOrderId leads to
                // the list instead of an invalid details address.
                const std::optional<WorkOrderId> order = WorkOrderId::from(id);
                return order ? workOrderDetailsLocation(*order) : std::string("/machine-service-work-orders");
              },
          .statusLabelKey = &recordStatusLabelKey}};
  return contribution;
}

std::shared_ptr<const customers::CustomerModuleRecordsSpec> workOrdersCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client) {
  const WorkOrdersCustomerRecordsSpec& records = workOrdersCustomerContribution().records;
  customers::CustomerModuleRecordsSpecOptions specOptions =
      customers::customerModuleRecordsSpecOptions(records, std::move(client));
  // Set after the shared options are made, because a label needs this module's texts. The key
  // function is copied into the lambda, and the text is looked up at each call, so the label
  // follows the context's language. "in_progress" first becomes "customerWorkInProgress" and then
  // its text.
  specOptions.statusLabel = [labelKey = records.statusLabelKey](
                                kit::ui::BuildContext& context,
                                const std::optional<std::string>& status) -> std::optional<std::string> {
    const std::optional<std::string> key = labelKey(status);
    // No key means no label: the empty result is passed on and no text is looked up.
    if (!key) return std::nullopt;
    return std::string(WorkOrdersTexts::of(context).text(*key));
  };
  return std::make_shared<const customers::CustomerModuleRecordsSpec>(std::move(specOptions));
}

// Turns the contribution into the card's action. The names, order, module and capability are all
// taken from the contribution, so a change there reaches the card without an edit here.
std::shared_ptr<const customers::CustomerModuleAction> workOrdersCustomerAction(
    std::shared_ptr<kit::backend::Client> client) {
  const WorkOrdersCustomerContribution& contribution = workOrdersCustomerContribution();
  // The spec takes over the client and is handed to the section builder, so the records are read
  // through the client given here.
  std::shared_ptr<const customers::CustomerModuleRecordsSpec> spec =
      workOrdersCustomerRecordsSpec(std::move(client));
  return std::make_shared<const customers::CustomerModuleAction>(customers::CustomerModuleActionOptions{
      .key = customers::CustomerModuleActionKey(contribution.key),
      .requiredModuleKey = contribution.requiredModule,
      .displayNameKey = contribution.displayNameKey,
      .iconKey = contribution.iconKey,
      .sortOrder = contribution.sortOrder,
      .sectionBuilder = customers::customerModuleRecordsSectionBuilder(spec, "work-orders-records-"),
      .requiredReadCapability = contribution.requiredReadCapability});
}

}  // namespace talvaris::work_orders
