// The fake commerce source's calls.
#include "src/modules/commerce/testing/commerce_fakes.h"

namespace talvaris::commerce::fakes {
namespace {

using kit::Json;

// Keeps a log of every call to the fake commerce source and lets a test steer each reply. The
// public methods turn their arguments into JSON and hand them, with a reply taken from the fake's
// fields, to answer. It logs the call, takes at most one queued hold and one queued failure for
// that operation, and passes them to respond, which waits, throws or replies. Holds and failures
// are keyed by the method's own name, so a test must spell it exactly, as in "createOrder".
Json commandJson(const OfferCommand& command) {
  return Json{{"offerId", command.offerId.value()},
              {"revision", command.revision},
              {"calculation", command.calculation},
              {"requestId", command.requestId}};
}

// Left out, code and period are recorded as JSON null, as is an unset snapshotId, so all three
// keys are present in every recorded request.
Json requestJson(const CatalogOfferRequest& r, Json code = Json(), Json period = Json()) {
  return Json{{"currency", r.currency},
              {"organizationId", r.organizationId.value()},
              {"priceVersionId", r.priceVersionId.value()},
              {"renewalRevision", r.renewalRevision},
              {"requestId", r.requestId},
              {"snapshotId", r.snapshotId ? Json(r.snapshotId->value()) : Json()},
              {"code", std::move(code)},
              {"period", std::move(period)}};
}

// The parameters are taken by value because the coroutine may still need them after answer has
// returned.
kit::Future<Json> respond(std::optional<kit::Completer<void>> gate, std::exception_ptr failure, Json reply) {
  // The gate comes first, so a call that is both held and set to fail throws only after the test
  // completes the gate. If the gate itself fails, that error leaves here and the queued failure,
  // already taken off its queue, is not seen.
  if (gate) co_await gate->future();
  if (failure) std::rethrow_exception(failure);
  co_return reply;
}

kit::Future<void> discarded(kit::Future<Json> call) {
  (void)co_await call;
}

// An error from the call is rethrown by the await, so the address is checked only after a call
// that succeeded. A test's checkoutAddress must therefore pass the check against
// checkout.stripe.com to reach the caller.
kit::Future<WebAddress> checkedAfter(kit::Future<Json> call, std::string address) {
  (void)co_await call;
  co_return checkedCheckoutAddress(Json{{"url", address}}, "checkout.stripe.com");
}

}  // namespace

kit::Future<Json> FakeOrganizationCommerceSource::answer(std::string operation, Json params, Json reply) {
  // Recorded before any waiting or failing, so a test can see a held or failed call in calls. The
  // operation is copied here because the lookups below still use it.
  calls.push_back({operation, std::move(params)});
  std::optional<kit::Completer<void>> gate;
  // Holds are used in the order they were queued, one per call. After two holdNext("load"), the
  // first load waits on the first gate, the second on the second, and a third is not held.
  if (auto held = holds.find(operation); held != holds.end() && !held->second.empty()) {
    gate = held->second.front();
    held->second.pop_front();
  }
  std::exception_ptr failure;
  // Failures have their own queue, so one call can use up a hold and a failure together.
  if (auto failing = failures.find(operation); failing != failures.end() && !failing->second.empty()) {
    failure = failing->second.front();
    failing->second.pop_front();
  }
  return respond(gate, failure, std::move(reply));
}

kit::Future<Json> FakeOrganizationCommerceSource::load(OrganizationId organizationId) {
  // The reply is passed by value at the time of the call; assigning a new snapshot while this call
  // is held changes only later loads.
  return answer("load", Json{{"organizationId", organizationId.value()}}, snapshot);
}
kit::Future<Json> FakeOrganizationCommerceSource::receipt(SubscriptionOrderId orderId) {
  return answer("receipt", Json{{"orderId", orderId.value()}}, receiptReply);
}
kit::Future<WebAddress> FakeOrganizationCommerceSource::checkout(SubscriptionOrderId orderId) {
  return checkedAfter(answer("checkout", Json{{"orderId", orderId.value()}}, Json()), checkoutAddress);
}
kit::Future<Json> FakeOrganizationCommerceSource::createOrder(OfferCommand command) {
  return answer("createOrder", commandJson(command), orderReply);
}
kit::Future<Json> FakeOrganizationCommerceSource::acceptZeroOffer(OfferCommand command) {
  return answer("acceptZeroOffer", commandJson(command), zeroReply);
}
kit::Future<void> FakeOrganizationCommerceSource::sendReceipt(SubscriptionOrderId orderId) {
  return discarded(answer("sendReceipt", Json{{"orderId", orderId.value()}}, Json()));
}
kit::Future<void> FakeOrganizationCommerceSource::cancelRenewal(CommerceContractId contractId,
                                                                std::string requestId,
                                                                std::int64_t revision) {
  return discarded(answer(
      "cancelRenewal",
      Json{{"contractId", contractId.value()}, {"requestId", requestId}, {"revision", revision}}, Json()));
}
kit::Future<Json> FakeOrganizationCommerceSource::updateRenewal(std::vector<std::string> excludedModuleKeys,
                                                                OrganizationId organizationId,
                                                                std::string requestId,
                                                                std::int64_t revision) {
  std::vector<Json> keys(excludedModuleKeys.begin(), excludedModuleKeys.end());
  return answer("updateRenewal",
                Json{{"excluded", Json::array(std::move(keys))},
                     {"organizationId", organizationId.value()},
                     {"requestId", requestId},
                     {"revision", revision}},
                Json::object());
}
kit::Future<Json> FakeOrganizationCommerceSource::prepareCatalogOffer(CatalogOfferRequest request) {
  return answer("prepareCatalogOffer", requestJson(request), preparedReply);
}
kit::Future<Json> FakeOrganizationCommerceSource::prepareCatalogOfferWithDiscount(CatalogOfferRequest request,
                                                                                  std::string discountCode) {
  return answer("prepareCatalogOfferWithDiscount", requestJson(request, Json(discountCode)), preparedReply);
}
kit::Future<Json> FakeOrganizationCommerceSource::prepareIndependentAddonOffer(CatalogOfferRequest request,
                                                                               std::string discountCode,
                                                                               std::string periodUnit) {
  // An empty discount code is recorded as null here, while prepareCatalogOfferWithDiscount records
  // the string it was given even when empty.
  return answer("prepareIndependentAddonOffer",
                requestJson(request, discountCode.empty() ? Json() : Json(discountCode), Json(periodUnit)),
                preparedReply);
}

}  // namespace talvaris::commerce::fakes
