// The personal tools adapter's commerce operations: catalogue, wallet, orders, recurring purchases, result
// history, previews and orders with their refusal codes, the checkout address, renewal cancellation and
// the invoice and support requests of an order.
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/core/web_address.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_manifest.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris {

namespace {

// Turns a person's commerce operations into named backend calls and checks what comes back.
// boundCall carries RPCs and boundInvoke carries functions; both take a session snapshot before
// sending and compare it after the reply, so an answer from an earlier session is not handed on.
// listRpc, discountOrderRpc and the invoice and support operations build on boundCall and add a
// check of the reply's shape. Errors part ways there: previews and orders turn backend errors into
// tool codes, while lists and invoice and support calls let them through as thrown.
constexpr const char* kCommerceContext = "personal commerce reply";

// Null, text and arrays are refused alike, so a caller holds either an object or an exception.
kit::Json commerceObject(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError(std::string(kCommerceContext) + ": expected a JSON object");
  return immutableJsonObject(value);
}

// Preview and creation share these parameters so that both describe the same purchase. Only
// creation adds the request id and the expected calculation hash. Without a discount code the
// member is sent as null, not left out.
kit::Json orderParams(const PersonalOrderRequest& request, bool create) {
  kit::JsonObjectBuilder out;
  out.set("sku_version_id_input", request.skuVersionId.value());
  out.set("currency_input", request.currency);
  out.set("quantity_input", 1);
  if (create) out.set("request_id_input", request.requestId);
  out.set("provider_mode_input", request.providerMode);
  out.set("discount_code_input",
          request.discountCode ? kit::Json(*request.discountCode) : kit::Json(nullptr));
  if (create) out.set("expected_calculation_hash_input", request.expectedCalculationHash);
  return out.build();
}

// The request parameters with the subject and the order set last, over any same-named key.
kit::Json orderScoped(const kit::Json& params, const PersonalOrderId& orderId) {
  // Parameters that are not an object count as none, so the call still goes out with its subject
  // and order.
  kit::JsonObjectBuilder out(params.isObject() ? params : kit::Json::object());
  out.set("subject_input", "personal_tool");
  out.set("order_id_input", orderId.value());
  return out.build();
}

}  // namespace

// Name and parameters are taken by value because the coroutine can outlive the caller's arguments;
// self keeps the adapter alive across the wait for the same reason.
kit::Future<kit::Json> TalvarisPersonalToolsAdapter::boundCall(std::string name, kit::Json params) {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requireBound();
  kit::Json reply = co_await client_->rpc(name, params);
  // The session may have changed while the call was suspended. The reply is released only if the
  // snapshot taken before sending still holds.
  checkBound(before);
  co_return reply;
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::boundInvoke(std::string name, kit::Json body) {
  auto self = shared_from_this();
  const ToolSessionSnapshot before = requireBound();
  kit::backend::FunctionInvokeOptions options;
  options.body = std::move(body);
  kit::backend::FunctionResponse response = co_await client_->invoke(name, std::move(options));
  checkBound(before);
  // The session is checked before the shape, so a reply that comes after a session change is
  // reported as such even when it is malformed.
  if (response.kind != kit::backend::FunctionBodyKind::json || !response.json.isObject()) {
    throw kit::FormatError(name + ": expected a JSON object");
  }
  co_return immutableJsonObject(response.json);
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::discountOrderRpc(std::string name, kit::Json params) {
  auto self = shared_from_this();
  kit::Json reply;
  try {
    reply = co_await boundCall(name, params);
  } catch (const kit::backend::BackendError& e) {
    // The message prefix is tested before the codes, so "commerce.currency_rate_missing" sent
    // under P0001 becomes tool.currency.unavailable instead of reaching the general mapping below.
    if (e.message().rfind("commerce.currency_", 0) == 0) throwToolFailure("tool.currency.unavailable");
    if (e.code() == "P1790") throwToolFailure("tool.discount.unavailable");
    if (e.code() == "P1791") throwToolFailure("tool.discount.unsupported");
    if (e.code() == "P1792") throwToolFailure("tool.discount.changed");
    // 22023 is PostgreSQL's code for an invalid parameter value. It is read as a bad discount only
    // on this path, which is why previews and orders do not use the general mapping alone.
    if (e.code() == "22023") throwToolFailure("tool.discount.invalid");
    // Must stay inside the handler: std::current_exception gives the error being handled, and
    // outside it there would be none.
    throwToolFailure(personalToolFailureCode(std::current_exception()));
  }
  // The shape check stands outside the try block, so a malformed reply leaves as a FormatError and
  // gets no discount code.
  co_return commerceObject(reply);
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::catalog() {
  auto self = shared_from_this();
  // Kept outside the try block: the catch below takes everything and would swallow the refusal of
  // an unbound session.
  const ToolSessionSnapshot before = requireBound();
  try {
    kit::backend::FunctionInvokeOptions options;
    options.body = kit::Json::object();
    (void)co_await client_->invoke("commerce-currencies", std::move(options));
  } catch (...) {
    // the rates stay as they were; the catalogue is read anyway
  }
  // A session change during the refresh has to end the operation here, after the handler that
  // ignores failed refreshes.
  checkBound(before);
  co_return co_await rpc("get_personal_tool_catalog", kit::Json::object());
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::wallet() {
  return rpc("get_my_tool_wallet", kit::Json::object());
}

kit::Future<std::vector<kit::Json>> TalvarisPersonalToolsAdapter::orders() {
  return listRpc("get_my_personal_tool_orders");
}

kit::Future<std::vector<kit::Json>> TalvarisPersonalToolsAdapter::subscriptions() {
  return listRpc("get_my_recurring_commerce");
}

kit::Future<std::vector<kit::Json>> TalvarisPersonalToolsAdapter::history(
    std::optional<ToolResultId> beforeId) {
  kit::JsonObjectBuilder params;
  // Without an id the parameter is sent as null, so the call has the same members either way.
  params.set("before_id_input", beforeId ? kit::Json(beforeId->value()) : kit::Json(nullptr));
  return listRpc("get_my_tool_results", params.build());
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::historyQuota() {
  return rpc("get_my_tool_history_quota", kit::Json::object());
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::orderReceipt(PersonalOrderId orderId) {
  kit::JsonObjectBuilder params;
  params.set("order_id_input", orderId.value());
  return rpc("get_my_personal_tool_order", params.build());
}

// requestId and expectedCalculationHash are not sent for a preview, so the request may leave them
// unset.
kit::Future<kit::Json> TalvarisPersonalToolsAdapter::previewOrder(PersonalOrderRequest request) {
  return discountOrderRpc("preview_my_personal_tool_order", orderParams(request, false));
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::createOrder(PersonalOrderRequest request) {
  return discountOrderRpc("create_my_personal_tool_order_with_discount", orderParams(request, true));
}

kit::Future<std::string> TalvarisPersonalToolsAdapter::checkout(PersonalOrderId orderId) {
  auto self = shared_from_this();
  kit::JsonObjectBuilder body;
  body.set("orderId", orderId.value());
  const kit::Json reply = co_await boundInvoke("stripe-checkout", body.build());
  const kit::Json& url = reply["url"];
  if (!url.isString()) throw kit::FormatError("stripe-checkout: url must be text");
  const std::optional<WebAddress> address = WebAddress::parse(url.asString());
  std::string host = checkoutHost_;
  // Only the configured host is folded to lower case, for ASCII letters: "Checkout.Stripe.com"
  // becomes "checkout.stripe.com" before it is compared with the parsed address.
  for (char& c : host) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // The host must be equal, not just similar: x.checkout.stripe.com and
  // checkout.stripe.com.evil.test both fail. An address without a port passes as 443 through its
  // scheme, while :8443 is refused. An empty configured host refuses every address.
  if (!address || host.empty() || address->scheme != "https" || !address->hasAuthority ||
      address->host != host || !address->userInfo.empty() || address->effectivePort() != 443) {
    throwToolFailure("tool.capability.unavailable");
  }
  co_return std::string(url.asString());
}

kit::Future<void> TalvarisPersonalToolsAdapter::cancelRenewal(PersonalContractId contractId,
                                                              std::int64_t expectedRevision,
                                                              std::string requestId) {
  auto self = shared_from_this();
  kit::JsonObjectBuilder body;
  body.set("contractId", contractId.value());
  body.set("expectedRevision", expectedRevision);
  body.set("requestId", requestId);
  const kit::Json reply = co_await boundInvoke("stripe-subscription-action", body.build());
  // Only this state counts as done. A reply with "canceled", or with no state at all, is a failure
  // even though the function answered.
  if (reply["state"] != kit::Json("cancel_at_period_end")) throwToolFailure("tool.capability.unavailable");
}

kit::Future<std::vector<kit::Json>> TalvarisPersonalToolsAdapter::listRpc(std::string name,
                                                                          kit::Json params) {
  auto self = shared_from_this();
  // The name is copied, not moved, because the error text below still needs it.
  const kit::Json reply = co_await boundCall(name, std::move(params));
  if (!reply.isArray()) throw kit::FormatError(name + ": expected a list");
  std::vector<kit::Json> rows;
  rows.reserve(reply.elements().size());
  // One element that is not an object fails the whole list; no shortened list is returned.
  for (const kit::Json& element : reply.elements()) rows.push_back(commerceObject(element));
  co_return rows;
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::invoiceContext(PersonalOrderId orderId) {
  auto self = shared_from_this();
  const kit::Json reply =
      co_await boundCall("get_my_order_invoice_context", orderScoped(kit::Json::object(), orderId));
  co_return commerceObject(reply);
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::requestInvoice(PersonalOrderId orderId,
                                                                    kit::Json params) {
  auto self = shared_from_this();
  // The caller's parameters go in first, so an order_id_input among them is replaced by the id
  // given as orderId.
  const kit::Json reply = co_await boundCall("request_my_order_invoice", orderScoped(params, orderId));
  co_return commerceObject(reply);
}

kit::Future<std::optional<kit::Json>> TalvarisPersonalToolsAdapter::supportContext(PersonalOrderId orderId) {
  auto self = shared_from_this();
  const kit::Json reply =
      co_await boundCall("get_my_order_support", orderScoped(kit::Json::object(), orderId));
  // Null is a valid answer here and means there is no support context. In invoiceContext the same
  // reply would be refused as not an object.
  if (reply.isNull()) co_return std::nullopt;
  co_return commerceObject(reply);
}

kit::Future<kit::Json> TalvarisPersonalToolsAdapter::requestSupport(PersonalOrderId orderId,
                                                                    kit::Json params) {
  auto self = shared_from_this();
  const kit::Json reply = co_await boundCall("request_my_order_support", orderScoped(params, orderId));
  co_return commerceObject(reply);
}

std::optional<std::string> TalvarisPersonalToolsAdapter::toolTitle(std::string_view toolKey,
                                                                   std::string_view languageCode) const {
  const ToolKey key{std::string(toolKey)};
  auto found = tools_.find(key);
  // An unknown key and a key with an empty entry both give no title, as does a tool without a
  // presentation below.
  if (found == tools_.end() || !found->second) return std::nullopt;
  std::shared_ptr<const ToolPresentationAdapter> presentation = found->second->presentation();
  if (!presentation) return std::nullopt;
  return presentation->localize(found->second->manifest().nameKey(), std::string(languageCode));
}

}  // namespace talvaris
