// Test doubles of the commerce screens: a commerce source whose every call is recorded and answered by the
// test (at once, or held on a completer until the test completes it), and the acting context, session and
// host ports a commerce screen test controls.
//
//   fakes::CommerceSources sources;
//   sources.commerce->snapshot = commerceSnapshot();
//   auto held = sources.commerce->holdNext("createOrder");   // completes when the test says so
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/state/notifier_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/commerce/data/order_service_source.h"
#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/platform_context.h"

namespace talvaris::commerce::fakes {

inline constexpr const char* kOrg = "org-1";
inline constexpr const char* kOtherOrg = "org-2";

// A call the fake received: its operation and what it was sent.
struct CommerceCall {
  std::string operation;
  kit::Json params;
};

class FakeOrganizationCommerceSource final : public OrganizationCommerceSource {
 public:
  kit::Json snapshot = kit::Json::object();
  kit::Json receiptReply = kit::Json::object();
  std::string checkoutAddress = "https://checkout.stripe.com/c/pay/cs_test_1";
  kit::Json orderReply = kit::Json{{"id", "order-new"}, {"status", "pending_payment"}};
  kit::Json zeroReply = kit::Json{{"id", "order-zero"}, {"status", "approved"}};
  kit::Json preparedReply = kit::Json::object();
  std::vector<CommerceCall> calls;
  // Operations whose next call fails with the given error, or waits for the test.
  std::map<std::string, std::deque<std::exception_ptr>> failures;
  std::map<std::string, std::deque<kit::Completer<void>>> holds;

  // The next call of `operation` waits until the returned completer completes (or fails).
  kit::Completer<void> holdNext(const std::string& operation) {
    kit::Completer<void> gate;
    holds[operation].push_back(gate);
    return gate;
  }
  template <class E>
  void failNext(const std::string& operation, E error) {
    failures[operation].push_back(std::make_exception_ptr(std::move(error)));
  }
  std::vector<CommerceCall> callsTo(const std::string& operation) const {
    std::vector<CommerceCall> found;
    for (const CommerceCall& call : calls) {
      if (call.operation == operation) found.push_back(call);
    }
    return found;
  }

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
  kit::Future<kit::Json> answer(std::string operation, kit::Json params, kit::Json reply);
};

// Order services answering at once; `calls` reads "operation:order id".
class FakeOrderServiceSource final : public OrderServiceSource {
 public:
  std::vector<std::string> calls;
  std::vector<kit::Json> sent;
  kit::Json invoiceReply = kit::Json{{"revision", 0}};
  std::optional<kit::Json> supportReply;
  kit::Future<kit::Json> invoiceContext(SubscriptionOrderId orderId) override {
    calls.push_back("invoiceContext:" + orderId.value());
    return kit::Future<kit::Json>::ready(invoiceReply);
  }
  kit::Future<void> requestInvoice(SubscriptionOrderId orderId, kit::Json values) override {
    calls.push_back("requestInvoice:" + orderId.value());
    sent.push_back(std::move(values));
    return kit::Future<void>::ready();
  }
  kit::Future<std::optional<kit::Json>> supportState(SubscriptionOrderId orderId) override {
    calls.push_back("supportState:" + orderId.value());
    return kit::Future<std::optional<kit::Json>>::ready(supportReply);
  }
  kit::Future<void> requestSupport(SubscriptionOrderId orderId, kit::Json values) override {
    calls.push_back("requestSupport:" + orderId.value());
    sent.push_back(std::move(values));
    return kit::Future<void>::ready();
  }
};

// A context of profile p1 acting in `organization` with `role`.
inline PlatformContext commerceContext(const std::string& role,
                                       const OrganizationId& organization = OrganizationId::require(kOrg)) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  return PlatformContext(identity, {{organization, membershipRoleFromWire(role).value(), true, std::nullopt}},
                         organization);
}

// The acting context, the commerce source and the URL launcher a commerce screen test controls.
struct CommerceSources {
  kit::StateProvider<std::optional<PlatformContext>> context{
      [](kit::Ref&) { return std::optional<PlatformContext>(commerceContext("owner")); }};
  std::shared_ptr<FakeOrganizationCommerceSource> commerce =
      std::make_shared<FakeOrganizationCommerceSource>();
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  std::shared_ptr<FakeOrderServiceSource> orders = std::make_shared<FakeOrderServiceSource>();

  std::vector<kit::Override> overrides() {
    return {
        activeOrganizationPlatformContextProvider.overrideWith(
            [this](kit::Ref& ref) { return ref.watch(context); }),
        organizationCommerceSourceProvider.overrideWithValue(
            std::static_pointer_cast<OrganizationCommerceSource>(commerce)),
        orderServiceSourceProvider.overrideWithValue(std::static_pointer_cast<OrderServiceSource>(orders)),
        appUrlLauncherProvider.overrideWithValue(std::static_pointer_cast<kit::UrlLauncher>(launcher))};
  }
};

}  // namespace talvaris::commerce::fakes
