// The two-step commerce command over the backend client.
#include "src/commerce/commerce_command_gateway.h"

#include <exception>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/core/request_ids.h"

namespace talvaris {
namespace {

// Runs a commerce command in two awaited backend steps: it first obtains a grant for the command's
// details, then sends those same details again with the grant and a request id added. The request
// id is made before the first step and shared by both attempts at the second. An exception in the
// grant step leaves execute at once, so nothing is executed without a grant.
constexpr const char* kFinancialActionFunction = "commerce-financial-action";

kit::Json withEntries(const kit::Json& base, const kit::Json& grantId, const std::string& requestId) {
  kit::JsonObjectBuilder map;
  for (const kit::JsonMember& member : base.members()) map.set(member.key, member.value);
  map.set("grant_id_input", grantId);
  map.set("request_id_input", requestId);
  return map.build();
}

// A JSON function reply is returned parsed, an empty body becomes null, and any other body becomes
// a JSON string.
kit::Future<kit::Json> runOnce(std::shared_ptr<kit::backend::Client> client, bool financial, kit::Json map) {
  if (financial) {
    kit::backend::FunctionInvokeOptions options;
    options.body = map;
    kit::backend::FunctionResponse response =
        co_await client->invoke(kFinancialActionFunction, std::move(options));
    if (response.kind == kit::backend::FunctionBodyKind::json) co_return response.json;
    if (response.body.empty()) co_return kit::Json(nullptr);
    co_return kit::Json(response.body);
  }
  co_return co_await client->rpc("execute_commerce_command", std::move(map));
}

bool isBackendRefusal(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const kit::backend::BackendError&) {
    return true;
  } catch (const kit::backend::FunctionError&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool isFinancialActionCommand(const std::string& command) {
  return command == "payment.proof" || command == "payment.refund";
}

SupabaseCommerceCommandGateway::SupabaseCommerceCommandGateway(std::shared_ptr<kit::backend::Client> client,
                                                               RequestIds requestIds)
    : client_(std::move(client)), requestIds_(std::move(requestIds)) {
  if (!requestIds_) requestIds_ = [] { return newOperationRequestId(); };
}

kit::Future<kit::Json> SupabaseCommerceCommandGateway::execute(std::string command, kit::Json parameters,
                                                               std::string target,
                                                               std::optional<std::int64_t> expectedRevision) {
  // The coroutine holds its own reference and does not read the gateway's members after the first
  // co_await, so the client outlives a gateway destroyed while the call is suspended.
  auto client = client_;
  const std::string requestId = requestIds_();
  kit::JsonObjectBuilder grant;
  grant.set("command_input", command);
  grant.set("target_input", target);
  grant.set("expected_revision_input", expectedRevision ? kit::Json(*expectedRevision) : kit::Json(nullptr));
  // Parameters that are not an object, such as null or an array, are sent as an empty object.
  grant.set("parameters_input", parameters.isObject() ? parameters : kit::Json::object());
  const kit::Json grantMap = grant.build();
  kit::Json grantMapCopy = grantMap;
  const kit::Json grantId = co_await client->rpc("issue_commerce_step_up_grant", std::move(grantMapCopy));
  const kit::Json map = withEntries(grantMap, grantId, requestId);
  const bool financial = isFinancialActionCommand(command);
  // C++ forbids co_await inside a handler, so the exception is stored and the second attempt
  // starts after the catch block.
  std::exception_ptr first;
  try {
    co_return co_await runOnce(client, financial, map);
  } catch (...) {
    first = std::current_exception();
  }
  if (isBackendRefusal(first)) std::rethrow_exception(first);
  co_return co_await runOnce(client, financial, map);
}

}  // namespace talvaris
