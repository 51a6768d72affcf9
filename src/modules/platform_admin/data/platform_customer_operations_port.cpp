// The customer operations adapter.
#include "src/modules/platform_admin/data/platform_customer_operations_port.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::platform_admin {

// Carries the operator's customer operations to two backend RPCs through one shared client. The
// read checks only that the reply is an object and leaves its fields to later readers, while the
// update sends its fields under the RPC's parameter names and drops the reply.
kit::Future<kit::Json> SupabasePlatformCustomerOperations::readOperations() {
  // The coroutine's own copy keeps the client alive while it is suspended, even if the adapter is
  // destroyed meanwhile.
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::Json reply = co_await client->rpc("get_platform_customer_operations", kit::Json::object());
  if (!reply.isObject())
    throw kit::FormatError("get_platform_customer_operations: the reply is not an object");
  co_return reply;
}

kit::Future<void> SupabasePlatformCustomerOperations::updateCase(CustomerCaseUpdate update) {
  std::shared_ptr<kit::backend::Client> client = client_;
  // The revision goes out as the JSON value it came in, so a number stays a number and "7" stays a
  // text.
  kit::Json params{{"case_id_input", update.caseId},
                   {"expected_revision_input", update.expectedRevision},
                   {"workflow_input", update.workflow},
                   {"note_input", update.note},
                   {"request_id_input", update.requestId}};
  (void)co_await client->rpc("update_platform_customer_case", std::move(params));
}

const kit::Provider<std::shared_ptr<PlatformCustomerOperationsPort>> platformCustomerOperationsPortProvider =
    kit::Provider<std::shared_ptr<PlatformCustomerOperationsPort>>([](kit::Ref& ref) {
      return std::shared_ptr<PlatformCustomerOperationsPort>(
          std::make_shared<SupabasePlatformCustomerOperations>(ref.watch(backendClientProvider)));
    }).named("platformCustomerOperationsPortProvider");

}  // namespace talvaris::platform_admin
