// The commerce repository over the backend client: parameters in the order the backend names them.
#include "src/modules/commerce/data/organization_commerce_source.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/request_ids.h"

namespace talvaris::commerce {
namespace {

// Puts the commerce actions to the backend over two routes: RPCs for data and offers, and named
// functions for currencies, checkout, the receipt mail and renewal cancelling. RPC methods build
// their parameters and hand them to objectRpc, which accepts only an object as the reply. Function
// methods go through invokeWith, and just checkout reads what comes back, through functionJson and
// checkedCheckoutAddress. The client and the checkout host are the only state, and both are copied
// for each use.
constexpr const char* kInvalidProviderUrl = "Invalid provider URL";

// A new object with the reply's members; any other reply is a type error.
kit::Json objectReply(const kit::Json& reply, std::string_view call) {
  if (!reply.isObject()) {
    throw kit::FormatError(std::string(call) + ": an object expected, got " +
                           kit::Json::kindName(reply.kind()));
  }
  return reply;
}

// A body that is not JSON becomes a Json text, so it ends like any other reply of the wrong kind:
// objectReply refuses it with a FormatError.
kit::Json functionJson(const kit::backend::FunctionResponse& response) {
  return response.kind == kit::backend::FunctionBodyKind::json ? response.json : kit::Json(response.body);
}

// The client and the arguments are taken by value, so the coroutine frame keeps them alive until
// the call ends, even if the repository that started it is gone.
kit::Future<kit::backend::FunctionResponse> invokeWith(std::shared_ptr<kit::backend::Client> client,
                                                       std::string name, kit::Json body) {
  kit::backend::FunctionInvokeOptions options;
  options.body = std::move(body);
  co_return co_await client->invoke(std::move(name), std::move(options));
}

kit::Future<kit::Json> objectRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                 kit::Json params) {
  // name is passed on without a move, because the error text of objectReply still needs it after
  // the await.
  const kit::Json reply = co_await client->rpc(name, std::move(params));
  co_return objectReply(reply, name);
}

// Shared by createOrder and acceptZeroOffer, which differ only in the RPC they name. The
// calculation is sent whole, beside the revision it is held with.
kit::Json offerParameters(const OfferCommand& command) {
  kit::JsonObjectBuilder params;
  params.set("offer_id_input", command.offerId.value());
  params.set("expected_revision_input", command.revision);
  params.set("expected_calculation_input", command.calculation);
  params.set("request_id_input", command.requestId);
  return params.build();
}

// Returns the builder still open, so the discount and add-on variants can append their own members
// before building.
kit::JsonObjectBuilder catalogParameters(const CatalogOfferRequest& request) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", request.organizationId.value());
  params.set("price_version_id_input", request.priceVersionId.value());
  params.set("currency_input", request.currency);
  // Without a snapshot the key is still sent, with an explicit null, so the parameter names are
  // the same for every request.
  params.set("expected_snapshot_id_input",
             request.snapshotId ? kit::Json(request.snapshotId->value()) : kit::Json(nullptr));
  params.set("expected_renewal_revision_input", request.renewalRevision);
  params.set("request_id_input", request.requestId);
  return params;
}

// Changes only A to Z and leaves other bytes as they are, so the result does not depend on the
// locale as that of std::tolower does.
std::string asciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

WebAddress checkedCheckoutAddress(const kit::Json& reply, const std::string& checkoutHost) {
  const kit::Json& url = objectReply(reply, "stripe-checkout")["url"];
  if (!url.isString()) throw kit::FormatError("stripe-checkout: url must be text");
  const std::optional<WebAddress> address = WebAddress::parse(url.asString());
  const std::string host = asciiLower(checkoutHost);
  // One failed condition refuses the address, and an empty configured host refuses them all. A
  // port of 8443, or a user name before the host, fails even when scheme and host match. Only the
  // configured host is lowered here; address->host is compared in the form parse gives it.
  if (!address || host.empty() || address->scheme != "https" || !address->hasAuthority ||
      address->host != host || !address->userInfo.empty() || address->effectivePort() != 443) {
    // The error type matters to callers: isDefiniteCommerceRefusal counts this StateError as a
    // definite refusal, while the FormatError for a url that is not text leaves the outcome
    // unknown.
    throw kit::StateError(kInvalidProviderUrl);
  }
  return *address;
}

SupabaseOrganizationCommerceRepository::SupabaseOrganizationCommerceRepository(
    std::shared_ptr<kit::backend::Client> client, std::string checkoutHost)
    : client_(std::move(client)), checkoutHost_(std::move(checkoutHost)) {}

kit::Future<kit::Json> SupabaseOrganizationCommerceRepository::load(OrganizationId organizationId) {
  // The local copy serves both calls below, so nothing is read from the repository after the first
  // suspension.
  auto client = client_;
  try {
    // Awaited, not started alongside: the snapshot is requested only once this call has ended,
    // whether it succeeded or failed.
    co_await invokeWith(client, "commerce-currencies", kit::Json::object());
  } catch (...) {
    // The currency list refreshes the backend's rates; the snapshot is read without it.
  }
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  co_return co_await objectRpc(client, "get_my_organization_commerce", params.build());
}

// Not a coroutine itself: the parameters are built at once, and the returned future rests on the
// copies that objectRpc owns.
kit::Future<kit::Json> SupabaseOrganizationCommerceRepository::receipt(SubscriptionOrderId orderId) {
  kit::JsonObjectBuilder params;
  params.set("order_id_input", orderId.value());
  return objectRpc(client_, "get_my_subscription_order_receipt", params.build());
}

kit::Future<WebAddress> SupabaseOrganizationCommerceRepository::checkout(SubscriptionOrderId orderId) {
  auto client = client_;
  // The host is copied beside the client because the address is checked after the await.
  const std::string host = checkoutHost_;
  kit::JsonObjectBuilder body;
  body.set("orderId", orderId.value());
  const kit::backend::FunctionResponse response =
      co_await invokeWith(client, "stripe-checkout", body.build());
  co_return checkedCheckoutAddress(functionJson(response), host);
}

kit::Future<kit::Json> SupabaseOrganizationCommerceRepository::createOrder(OfferCommand command) {
  return objectRpc(client_, "create_my_checkout_order", offerParameters(command));
}

kit::Future<kit::Json> SupabaseOrganizationCommerceRepository::acceptZeroOffer(OfferCommand command) {
  return objectRpc(client_, "accept_my_zero_charge_offer", offerParameters(command));
}

kit::Future<void> SupabaseOrganizationCommerceRepository::sendReceipt(SubscriptionOrderId orderId) {
  auto client = client_;
  kit::JsonObjectBuilder body;
  body.set("orderId", orderId.value());
  // The reply is dropped unread, so finishing means only that the call did not throw.
  co_await invokeWith(client, "send-subscription-order-email", body.build());
}

kit::Future<void> SupabaseOrganizationCommerceRepository::cancelRenewal(CommerceContractId contractId,
                                                                        std::string requestId,
                                                                        std::int64_t revision) {
  auto client = client_;
  // Function bodies name their members in camelCase, such as expectedRevision, where the RPCs use
  // names like expected_revision_input; the two styles are not interchangeable.
  kit::JsonObjectBuilder body;
  body.set("contractId", contractId.value());
  body.set("expectedRevision", revision);
  body.set("requestId", requestId);
  co_await invokeWith(client, "stripe-subscription-action", body.build());
}

kit::Future<kit::Json> SupabaseOrganizationCommerceRepository::updateRenewal(
    std::vector<std::string> excludedModuleKeys, OrganizationId organizationId, std::string requestId,
    std::int64_t revision) {
  // Each key becomes a Json text. With nothing excluded, an empty array is still sent under the
  // same name.
  std::vector<kit::Json> keys(excludedModuleKeys.begin(), excludedModuleKeys.end());
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("excluded_module_keys_input", kit::Json::array(std::move(keys)));
  params.set("expected_revision_input", revision);
  params.set("request_id_input", requestId);
  return objectRpc(client_, "set_my_organization_renewal_selection", params.build());
}

kit::Future<kit::Json> SupabaseOrganizationCommerceRepository::prepareCatalogOffer(
    CatalogOfferRequest request) {
  return objectRpc(client_, "prepare_my_catalog_offer", catalogParameters(request).build());
}

kit::Future<kit::Json> SupabaseOrganizationCommerceRepository::prepareCatalogOfferWithDiscount(
    CatalogOfferRequest request, std::string discountCode) {
  // The discount variant sends the six shared members and then the code, so a change in
  // catalogParameters reaches all three offer calls.
  kit::JsonObjectBuilder params = catalogParameters(request);
  params.set("discount_code_input", discountCode);
  return objectRpc(client_, "prepare_my_catalog_offer_with_discount", params.build());
}

kit::Future<kit::Json> SupabaseOrganizationCommerceRepository::prepareIndependentAddonOffer(
    CatalogOfferRequest request, std::string discountCode, std::string periodUnit) {
  // Eight members go out here: the shared six, the period unit and the code.
  kit::JsonObjectBuilder params = catalogParameters(request);
  params.set("period_unit_input", periodUnit);
  params.set("discount_code_input", discountCode);
  return objectRpc(client_, "prepare_my_independent_addon_offer_v1", params.build());
}

const kit::Provider<std::shared_ptr<OrganizationCommerceSource>> organizationCommerceSourceProvider =
    kit::Provider<std::shared_ptr<OrganizationCommerceSource>>([](kit::Ref& ref) {
      // Converted to the interface pointer explicitly, since the lambda declares no return type
      // and would otherwise deduce the concrete one.
      return std::shared_ptr<OrganizationCommerceSource>(
          std::make_shared<SupabaseOrganizationCommerceRepository>(ref.watch(backendClientProvider),
                                                                   ref.watch(checkoutHostProvider)));
    }).named("organizationCommerceSourceProvider");

}  // namespace talvaris::commerce
