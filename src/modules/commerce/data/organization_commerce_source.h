// OrganizationCommerceSource: every backend call of an organization owner's commerce screens (snapshot,
// offer preparations, orders, zero-charge acceptance, checkout, receipt mail, receipt, renewals), with its
// backend adapter. Replies come back as the backend's JSON objects, uninterpreted, except the checkout
// address, which is accepted only as https on the payment provider's checkout host.
//
//   auto source = ref.read(talvaris::commerce::organizationCommerceSourceProvider);
//   kit::Json snapshot = co_await source->load(organizationId);
//   OfferCommand order{.offerId = offerId, .revision = 3, .calculation = prepared["calculation"],
//                      .requestId = talvaris::newOperationRequestId()};
//
// The trap: keep one request id per user intent and reuse it on a retry; a new id is a new order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/commerce/commerce_ids.h"
#include "src/core/ids.h"
#include "src/core/web_address.h"

namespace kit::backend {
class Client;
}

namespace talvaris::commerce {

// An order from a prepared offer: its id and revision, and its calculation exactly as the backend gave it.
struct OfferCommand {
  CommerceOfferId offerId;
  std::int64_t revision = 0;
  kit::Json calculation;
  std::string requestId;
};

// What a catalogue offer is prepared for.
struct CatalogOfferRequest {
  std::string currency;
  OrganizationId organizationId;
  PriceVersionId priceVersionId;
  std::int64_t renewalRevision = 0;
  std::string requestId;
  std::optional<CommerceSnapshotId> snapshotId;  // none: sent as null
};

class OrganizationCommerceSource {
 public:
  virtual ~OrganizationCommerceSource() = default;
  // Every reply that carries data must be a JSON object (kit::FormatError otherwise); refusals and
  // connection failures reach the caller unchanged; nothing is retried.
  virtual kit::Future<kit::Json> load(OrganizationId organizationId) = 0;
  virtual kit::Future<kit::Json> receipt(SubscriptionOrderId orderId) = 0;
  // kit::StateError "Invalid provider URL" unless the address is https on the checkout host.
  virtual kit::Future<WebAddress> checkout(SubscriptionOrderId orderId) = 0;
  virtual kit::Future<kit::Json> createOrder(OfferCommand command) = 0;
  virtual kit::Future<kit::Json> acceptZeroOffer(OfferCommand command) = 0;
  virtual kit::Future<void> sendReceipt(SubscriptionOrderId orderId) = 0;
  virtual kit::Future<void> cancelRenewal(CommerceContractId contractId, std::string requestId,
                                          std::int64_t revision) = 0;
  virtual kit::Future<kit::Json> updateRenewal(std::vector<std::string> excludedModuleKeys,
                                               OrganizationId organizationId, std::string requestId,
                                               std::int64_t revision) = 0;
  virtual kit::Future<kit::Json> prepareCatalogOffer(CatalogOfferRequest request) = 0;
  virtual kit::Future<kit::Json> prepareCatalogOfferWithDiscount(CatalogOfferRequest request,
                                                                 std::string discountCode) = 0;
  // `periodUnit` is "month" or "year".
  virtual kit::Future<kit::Json> prepareIndependentAddonOffer(CatalogOfferRequest request,
                                                              std::string discountCode,
                                                              std::string periodUnit) = 0;
};

class SupabaseOrganizationCommerceRepository final : public OrganizationCommerceSource {
 public:
  // `checkoutHost` is the one host name whose https addresses a checkout may open.
  SupabaseOrganizationCommerceRepository(std::shared_ptr<kit::backend::Client> client,
                                         std::string checkoutHost);

  kit::Future<kit::Json> load(OrganizationId organizationId) override;
  kit::Future<kit::Json> receipt(SubscriptionOrderId orderId) override;
  kit::Future<WebAddress> checkout(SubscriptionOrderId orderId) override;
  kit::Future<kit::Json> createOrder(OfferCommand command) override;
  kit::Future<kit::Json> acceptZeroOffer(OfferCommand command) override;
  kit::Future<void> sendReceipt(SubscriptionOrderId orderId) override;
  kit::Future<void> cancelRenewal(CommerceContractId contractId, std::string requestId,
                                  std::int64_t revision) override;
  kit::Future<kit::Json> updateRenewal(std::vector<std::string> excludedModuleKeys,
                                       OrganizationId organizationId, std::string requestId,
                                       std::int64_t revision) override;
  kit::Future<kit::Json> prepareCatalogOffer(CatalogOfferRequest request) override;
  kit::Future<kit::Json> prepareCatalogOfferWithDiscount(CatalogOfferRequest request,
                                                         std::string discountCode) override;
  kit::Future<kit::Json> prepareIndependentAddonOffer(CatalogOfferRequest request, std::string discountCode,
                                                      std::string periodUnit) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  std::string checkoutHost_;
};

// The checkout address of a reply's `url`: https on exactly `checkoutHost` (no sub-domain, no user
// information, the https port), else kit::StateError "Invalid provider URL".
WebAddress checkedCheckoutAddress(const kit::Json& reply, const std::string& checkoutHost);

// A SupabaseOrganizationCommerceRepository over backendClientProvider and checkoutHostProvider.
extern const kit::Provider<std::shared_ptr<OrganizationCommerceSource>> organizationCommerceSourceProvider;

}  // namespace talvaris::commerce
