// The order services over the backend client.
#include "src/modules/commerce/data/order_service_source.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::commerce {
namespace {

// Sends the requests about one order to the backend as RPCs that share a parameter shape.
// orderServiceParameters builds the base pair plus the caller's values, the client sends them, and
// objectOf rejects a reply of the wrong kind for the two reads. The two requests ignore what the
// reply holds. Backend errors are not caught here, so they reach the awaiting caller.
kit::Json objectOf(const kit::Json& reply, std::string_view call) {
  if (!reply.isObject())
    throw kit::FormatError(std::string(call) + ": an object expected, got " +
                           kit::Json::kindName(reply.kind()));
  return reply;
}

}  // namespace

kit::Json orderServiceParameters(const SubscriptionOrderId& orderId, const kit::Json& values) {
  kit::JsonObjectBuilder params;
  params.set("subject_input", "organization");
  params.set("order_id_input", orderId.value());
  for (const kit::JsonMember& member : values.members()) {
    // A value under either base key is dropped, not merged: with subject_input "personal_tool" the
    // call still goes out as "organization" for the given order.
    if (member.key == "subject_input" || member.key == "order_id_input") continue;
    params.set(member.key, member.value);
  }
  return params.build();
}

SupabaseOrderServiceSource::SupabaseOrderServiceSource(std::shared_ptr<kit::backend::Client> client)
    : client_(std::move(client)) {}

kit::Future<kit::Json> SupabaseOrderServiceSource::invoiceContext(SubscriptionOrderId orderId) {
  // The empty object adds no members, so just the base pair is sent.
  const kit::Json reply = co_await client_->rpc("get_my_order_invoice_context",
                                                orderServiceParameters(orderId, kit::Json::object()));
  co_return objectOf(reply, "get_my_order_invoice_context");
}

// Both arguments are taken by value, so the coroutine owns them however long the caller's own
// copies live.
kit::Future<void> SupabaseOrderServiceSource::requestInvoice(SubscriptionOrderId orderId, kit::Json values) {
  (void)co_await client_->rpc("request_my_order_invoice", orderServiceParameters(orderId, values));
}

kit::Future<std::optional<kit::Json>> SupabaseOrderServiceSource::supportState(SubscriptionOrderId orderId) {
  const kit::Json reply =
      co_await client_->rpc("get_my_order_support", orderServiceParameters(orderId, kit::Json::object()));
  // Null has to be tested before objectOf, which would throw for it instead of reporting none.
  if (reply.isNull()) co_return std::nullopt;
  co_return objectOf(reply, "get_my_order_support");
}

kit::Future<void> SupabaseOrderServiceSource::requestSupport(SubscriptionOrderId orderId, kit::Json values) {
  (void)co_await client_->rpc("request_my_order_support", orderServiceParameters(orderId, values));
}

const kit::Provider<std::shared_ptr<OrderServiceSource>> orderServiceSourceProvider =
    kit::Provider<std::shared_ptr<OrderServiceSource>>([](kit::Ref& ref)
                                                           -> std::shared_ptr<OrderServiceSource> {
      return std::make_shared<SupabaseOrderServiceSource>(ref.watch(backendClientProvider));
    }).named("orderServiceSourceProvider");

}  // namespace talvaris::commerce
