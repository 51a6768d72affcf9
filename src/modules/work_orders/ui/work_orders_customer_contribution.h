// The work orders' contribution to the customer card: a records section that lists one customer's work
// orders through the RPC get_machine_work_orders_customer_records and opens one on its details page. The
// card's contribution registry is not part of the product yet, so this is a value ready to register: the
// card reads its fields and calls `fetch`, `routeOf` and `statusLabel`.
//
//   const WorkOrdersCustomerContribution& records = workOrdersCustomerContribution();
//   const CustomerRef customer(customer.serviceCompanyId, customer.id);
//   kit::Json page = co_await records.records.fetch(client, customer, std::nullopt);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/customers/model/customer_ref.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/module_keys.h"

namespace kit::backend {
class Client;
}

namespace talvaris::customers {
class CustomerModuleAction;
class CustomerModuleRecordsSpec;
}  // namespace talvaris::customers

namespace talvaris::work_orders {

struct WorkOrdersCustomerRecordsSpec {
  ModuleKey sourceModule = module_keys::machineServiceWorkOrders();
  std::string requiredReadCapability;
  std::string titleKey;
  std::vector<std::string> allowedStatuses;  // the stored values of the work-order statuses
  // One page: the first without a cursor, the next with the previous page's nextId.
  std::function<kit::Future<kit::Json>(std::shared_ptr<kit::backend::Client>, customers::CustomerRef,
                                       std::optional<std::string> afterId)>
      fetch;
  // workOrderDetailsLocation of the trimmed id; the list for a blank one.
  std::function<std::string(const std::string& sourceRecordId)> routeOf;
  // The WorkOrdersTexts key of a status's label; none for no status or one that is not a work-order status.
  std::function<std::optional<std::string>(const std::optional<std::string>& status)> statusLabelKey;
};

struct WorkOrdersCustomerContribution {
  std::string key;
  ModuleKey requiredModule = module_keys::machineServiceWorkOrders();
  std::string displayNameKey;
  std::string iconKey;
  int sortOrder = 0;
  std::string requiredReadCapability;
  WorkOrdersCustomerRecordsSpec records{};
};

const WorkOrdersCustomerContribution& workOrdersCustomerContribution();

// The work orders' records on the card, read through `client`, each status shown by its WorkOrdersTexts
// label; a page is read with CustomerModuleRecordsSpec::parse.
std::shared_ptr<const customers::CustomerModuleRecordsSpec> workOrdersCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client);
// The contribution above as the card's action: a records section fed through `client`.
std::shared_ptr<const customers::CustomerModuleAction> workOrdersCustomerAction(
    std::shared_ptr<kit::backend::Client> client);

}  // namespace talvaris::work_orders
