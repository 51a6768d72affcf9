// One page of another module's records of a customer, as the card's records sections read them: the
// module's records RPC with the organization, the customer and the cursor (none for the first page).
//
//   kit::Json page = co_await talvaris::customers::fetchCustomerModuleRecords(
//       client, "get_devices_customer_records", customer, std::nullopt);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/customers/model/customer_ref.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend

namespace talvaris::customers {

// Calls `rpc` with organization_id_input, customer_id_input and after_id_input (null without `afterId`)
// and completes with its reply as it is; backend errors pass through unchanged.
kit::Future<kit::Json> fetchCustomerModuleRecords(std::shared_ptr<kit::backend::Client> client,
                                                  std::string rpc, CustomerRef customer,
                                                  std::optional<std::string> afterId);

}  // namespace talvaris::customers
