// The records RPC of the card's records sections.
#include "src/modules/customers/data/customer_module_records_rpc.h"

#include "kit/backend/client.h"

namespace talvaris::customers {

// Builds the parameters before the call and hands the reply on unparsed, so checking the page's
// shape is left to the caller; client, customer and cursor are taken by value and so stay alive in
// the coroutine frame while the call is pending.
kit::Future<kit::Json> fetchCustomerModuleRecords(std::shared_ptr<kit::backend::Client> client,
                                                  std::string rpc, CustomerRef customer,
                                                  std::optional<std::string> afterId) {
  kit::Json params = kit::JsonObjectBuilder()
                         .set("organization_id_input", customer.organizationId().value())
                         .set("customer_id_input", customer.customerId().value())
                         .set("after_id_input", afterId ? kit::Json(*afterId) : kit::Json())
                         .build();
  co_return co_await client->rpc(std::move(rpc), std::move(params));
}

}  // namespace talvaris::customers
