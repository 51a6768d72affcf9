// The commerce repository against the fake backend: each operation's exact call, the replies it accepts,
// the checkout host rule and the fault matrix over every operation.
#include "src/modules/commerce/data/organization_commerce_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/request_ids.h"

namespace talvaris::commerce {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;

// The repository under test is built with this host, so every address in the host-rule test is
// judged against exactly this name.
constexpr const char* kCheckoutHost = "checkout.stripe.com";

// One call that reached the fake backend: the RPC or function name and its decoded parameters. The
// fixture appends them in arrival order, so tests can check the sequence as well as the content.
struct Recorded {
  std::string name;
  Json params;
};

// Function handlers must return a whole HTTP response, while RPC handlers return bare JSON. This
// wraps a body with status 200 for the former.
kit::http::Response jsonReply(const Json& body) {
  return kit::backend::testing::FakeBackend::jsonResponse(200, body);
}

// The handlers registered in SetUp capture the fixture and read rpcReply and checkoutReply when a
// call arrives. A test therefore changes the reply by assigning the member before it makes the
// call, without registering anything again. The world is declared before the repository because
// the repository's initialiser takes its client from it.
struct CommerceRepositoryFixture : ::testing::Test {
  testing::StoreTestWorld world;
  SupabaseOrganizationCommerceRepository repository{world.client, kCheckoutHost};
  std::vector<Recorded> calls;
  // An object by default, because the repository refuses any other JSON kind from an RPC that
  // returns data. The status differs from the one used in the calculation test, which lets that
  // test tell its own handler's reply from this one.
  Json rpcReply = Json{{"id", "o-1"}, {"status", "pending_payment"}};
  Json checkoutReply = Json{{"url", "https://checkout.stripe.com/c/pay/cs_test_1"}};

  void SetUp() override {
    for (const char* rpc :
         {"get_my_organization_commerce", "get_my_subscription_order_receipt", "create_my_checkout_order",
          "accept_my_zero_charge_offer", "set_my_organization_renewal_selection", "prepare_my_catalog_offer",
          "prepare_my_catalog_offer_with_discount", "prepare_my_independent_addon_offer_v1"}) {
      // One lambda body serves all eight RPCs, so each registration carries its own copy of the
      // name to record.
      world.fake->onRpc(rpc, [this, name = std::string(rpc)](const Json& params, const CallContext&) {
        calls.push_back({name, params});
        return rpcReply;
      });
    }
    for (const char* function : {"commerce-currencies", "stripe-checkout", "send-subscription-order-email",
                                 "stripe-subscription-action"}) {
      world.fake->onFunction(function, [this, name = std::string(function)](const kit::http::Request& request,
                                                                            const CallContext&) {
        // A function's parameters arrive as body text, unlike RPC parameters. Parsing them here
        // puts both kinds of call into the same form, so the expected lists can mix them.
        calls.push_back({name, kit::json::parseStrict(request.body, name)});
        // Only the checkout function answers with checkoutReply. Changing that member leaves the
        // currency list, the receipt mail and the renewal action answering with a plain object.
        return jsonReply(name == "stripe-checkout" ? checkoutReply : Json{{"ok", true}});
      });
    }
  }

  // Passing std::nullopt leaves snapshotId empty, which is how the case without a snapshot is
  // made. The renewal revision 6 differs from the offer revision 3 below, so a mix-up of the two
  // would show in the recorded parameters.
  CatalogOfferRequest catalogRequest(std::optional<std::string> snapshot = "snap-4") const {
    return CatalogOfferRequest{.currency = "EUR",
                               .organizationId = OrganizationId::require("org-1"),
                               .priceVersionId = PriceVersionId::require("pv-1"),
                               .renewalRevision = 6,
                               .requestId = "r-1",
                               .snapshotId = snapshot ? CommerceSnapshotId::from(*snapshot) : std::nullopt};
  }
  // The calculation can be replaced, so a test can send its own document while the offer id,
  // revision 3 and request id stay fixed.
  OfferCommand offerCommand(Json calculation = Json{{"amountMinor", 12300}}) const {
    return OfferCommand{.offerId = CommerceOfferId::require("offer-1"),
                        .revision = 3,
                        .calculation = std::move(calculation),
                        .requestId = "r-2"};
  }
};

// Runs every operation through one table and compares the recorded calls with the expected ones by
// number, order, name and parameters. An extra call fails as surely as a missing one. A new
// operation needs a case here and a row in the fault matrix at the end.
TEST_F(CommerceRepositoryFixture, EveryOperationSendsItsCallWithExactlyItsParameters) {
  struct Case {
    const char* name;
    std::function<kit::Future<void>()> call;
    std::vector<Recorded> expected;
  };
  // Shared by createOrder and acceptZeroOffer: both send the same four parameters, and only the
  // RPC name tells a paid order from a zero-charge acceptance.
  const Json offer{{"offer_id_input", "offer-1"},
                   {"expected_revision_input", 3},
                   {"expected_calculation_input", Json{{"amountMinor", 12300}}},
                   {"request_id_input", "r-2"}};
  // Takes the snapshot as JSON so that a request without one can expect an explicit null under the
  // key, not a missing key.
  const auto catalog = [](Json snapshot) {
    return Json{{"organization_id_input", "org-1"},
                {"price_version_id_input", "pv-1"},
                {"currency_input", "EUR"},
                {"expected_snapshot_id_input", snapshot},
                {"expected_renewal_revision_input", 6},
                {"request_id_input", "r-1"}};
  };
  // Extends the six catalogue parameters without restating them: the discount case adds one and
  // expects seven, the add-on case adds a period unit and a discount code and expects eight.
  const auto plus = [](Json base, std::vector<std::pair<std::string, Json>> extra) {
    kit::JsonObjectBuilder b(base);
    for (auto& [key, value] : extra) b.set(key, value);
    return b.build();
  };
  // Load is the only case with two expected calls: the currency function with an empty object
  // first, then the snapshot RPC. The calls are held as functions, so none starts before its turn
  // in the loop, after the recorder has been cleared.
  const std::vector<Case> cases = {
      {"load",
       [&] { return testing::discard(repository.load(OrganizationId::require("org-1"))); },
       {{"commerce-currencies", Json::object()},
        {"get_my_organization_commerce", Json{{"organization_id_input", "org-1"}}}}},
      {"receipt",
       [&] { return testing::discard(repository.receipt(SubscriptionOrderId::require("o-9"))); },
       {{"get_my_subscription_order_receipt", Json{{"order_id_input", "o-9"}}}}},
      {"checkout",
       [&] { return testing::discard(repository.checkout(SubscriptionOrderId::require("o-9"))); },
       {{"stripe-checkout", Json{{"orderId", "o-9"}}}}},
      {"createOrder",
       [&] { return testing::discard(repository.createOrder(offerCommand())); },
       {{"create_my_checkout_order", offer}}},
      {"acceptZeroOffer",
       [&] { return testing::discard(repository.acceptZeroOffer(offerCommand())); },
       {{"accept_my_zero_charge_offer", offer}}},
      {"sendReceipt",
       [&] { return repository.sendReceipt(SubscriptionOrderId::require("o-9")); },
       {{"send-subscription-order-email", Json{{"orderId", "o-9"}}}}},
      {"cancelRenewal",
       [&] { return repository.cancelRenewal(CommerceContractId::require("c-1"), "r-3", 4); },
       {{"stripe-subscription-action",
         Json{{"contractId", "c-1"}, {"expectedRevision", 4}, {"requestId", "r-3"}}}}},
      {"updateRenewal",
       [&] {
         // The excluded keys must arrive as a JSON array in the order given here.
         return testing::discard(
             repository.updateRenewal({"calendar", "rentals"}, OrganizationId::require("org-1"), "r-4", 2));
       },
       {{"set_my_organization_renewal_selection",
         Json{{"organization_id_input", "org-1"},
              {"excluded_module_keys_input", Json::array({"calendar", "rentals"})},
              {"expected_revision_input", 2},
              {"request_id_input", "r-4"}}}}},
      {"prepareCatalogOffer",
       [&] { return testing::discard(repository.prepareCatalogOffer(catalogRequest())); },
       {{"prepare_my_catalog_offer", catalog(Json("snap-4"))}}},
      {"prepareCatalogOffer without a snapshot",
       [&] { return testing::discard(repository.prepareCatalogOffer(catalogRequest(std::nullopt))); },
       {{"prepare_my_catalog_offer", catalog(Json(nullptr))}}},
      {"prepareCatalogOfferWithDiscount",
       [&] {
         return testing::discard(repository.prepareCatalogOfferWithDiscount(catalogRequest(), "WIOSNA"));
       },
       {{"prepare_my_catalog_offer_with_discount",
         plus(catalog(Json("snap-4")), {{"discount_code_input", Json("WIOSNA")}})}}},
      {"prepareIndependentAddonOffer",
       [&] {
         return testing::discard(repository.prepareIndependentAddonOffer(catalogRequest(), "", "year"));
       },
       {{"prepare_my_independent_addon_offer_v1",
         plus(catalog(Json("snap-4")),
              {{"period_unit_input", Json("year")}, {"discount_code_input", Json("")}})}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by all cases. Without this, load's two calls would still be there
    // when receipt adds its own, giving three where one is expected.
    calls.clear();
    EXPECT_EQ(testing::settledFailure(world, c.call()), "");
    // Must stop the test on a mismatch, because the loop below indexes the expected list by the
    // recorded calls' positions and could run past its end.
    ASSERT_EQ(calls.size(), c.expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].name, c.expected[i].name);
      // Comparing serialised text also catches a changed type: a revision sent as "3" does not
      // match the number 3.
      EXPECT_EQ(kit::json::compact(calls[i].params), kit::json::compact(c.expected[i].params));
    }
  }
}

// The backend gets back the calculation it issued, so parsing, storing and sending it must not
// alter a character. The sample mixes whole numbers, fractions such as 123.45 and -0.01, a null, a
// boolean and a list, the kinds of value a rewrite through typed fields would be likely to change.
TEST_F(CommerceRepositoryFixture, SendsThePreparedCalculationByteForByte) {
  const std::string calculation =
      R"({"amountMinor":12300,"finalPrice":123.45,"oneTimePrice":null,"currency":"PLN","billingPeriod":"month",)"
      R"("renewalNeedsConfirmation":false,"basePrice":99.9,"discountAmount":-0.01,"modules":["a","b"]})";
  for (const char* rpc : {"create_my_checkout_order", "accept_my_zero_charge_offer"}) {
    SCOPED_TRACE(rpc);
    std::string body;
    // Takes over from the fixture's handler for this RPC to capture only the calculation. It
    // writes to a local of this iteration by reference, so the call has to be settled before the
    // iteration ends.
    world.fake->onRpc(rpc, [&](const Json& params, const CallContext&) {
      body = kit::json::compact(params["expected_calculation_input"]);
      return Json{{"id", "o-1"}, {"status", "approved"}};
    });
    OfferCommand command = offerCommand(kit::json::parseStrict(calculation, "calculation"));
    // Only the chosen branch runs, so the command is moved from once.
    const Json order = testing::settledValue(world, std::string(rpc) == "create_my_checkout_order"
                                                        ? repository.createOrder(std::move(command))
                                                        : repository.acceptZeroOffer(std::move(command)));
    EXPECT_EQ(body, calculation);
    // The fixture's default reply says pending_payment, so this value shows that the reply came
    // from the handler above and was passed through.
    EXPECT_EQ(order["status"], Json("approved"));
  }
}

TEST_F(CommerceRepositoryFixture, LoadGoesOnWithoutTheCurrencyListButNotWithoutTheSnapshot) {
  // Set apart from the default reply so that the equality checks below prove load returns the
  // snapshot itself, with nothing merged in from the currency call.
  rpcReply = Json{{"offers", Json::array()}, {"orders", Json::array()}};
  world.fake->inject("POST", "/functions/v1/commerce-currencies",
                     kit::backend::testing::InjectedFailure::httpStatus(503));
  EXPECT_EQ(testing::settledValue(world, repository.load(OrganizationId::require("org-1"))), rpcReply);
  // The same tolerance for a lost connection as for an HTTP error status: either way the currency
  // list is optional and load still yields the snapshot.
  world.fake->inject("POST", "/functions/v1/commerce-currencies",
                     kit::backend::testing::InjectedFailure::network());
  EXPECT_EQ(testing::settledValue(world, repository.load(OrganizationId::require("org-1"))), rpcReply);

  // Now the snapshot RPC itself is refused, and that failure must reach the caller.
  world.fake->inject("POST", "/rest/v1/rpc/get_my_organization_commerce",
                     kit::backend::testing::InjectedFailure::postgres("42501"));
  const kit::Future<Json> refused = repository.load(OrganizationId::require("org-1"));
  world.settle(refused);
  // Guards the next line, which reads and rethrows the error and needs a failed future to do so.
  ASSERT_TRUE(refused.hasError());
  EXPECT_THROW(std::rethrow_exception(refused.error()), kit::backend::BackendError);
}

// The first reply is a list holding one valid-looking object: it must be refused, not unwrapped.
// Null and plain text cover the other kinds.
TEST_F(CommerceRepositoryFixture, RefusesRepliesThatAreNoObject) {
  for (const Json& reply : {Json::array({Json{{"offers", Json::array()}}}), Json(nullptr), Json("ok")}) {
    SCOPED_TRACE(kit::json::compact(reply));
    rpcReply = reply;
    // All four futures exist before the first is settled. That is harmless because rpcReply stays
    // the same for the whole inner loop, whenever each request is answered.
    for (const kit::Future<Json>& call :
         {repository.load(OrganizationId::require("org-1")),
          repository.receipt(SubscriptionOrderId::require("o-1")), repository.createOrder(offerCommand()),
          repository.prepareCatalogOffer(catalogRequest())}) {
      world.settle(call);
      ASSERT_TRUE(call.hasError());
      EXPECT_THROW(std::rethrow_exception(call.error()), kit::FormatError);
    }
  }
}

TEST_F(CommerceRepositoryFixture, OpensOnlyHttpsAddressesOnTheCheckoutHost) {
  struct Case {
    const char* name;
    Json reply;
    const char* failure;
  };
  // The refused hosts rule out partial comparison. A suffix match would accept
  // evil.checkout.stripe.com, and a prefix match would accept checkout.stripe.com.evil.test. In
  // the user information row the text before the @ is not the host; evil.test is. Letter case and
  // an explicit port 443 do not change the address, so those rows pass, while 8443 fails. The last
  // two rows expect other messages because the reply's shape is wrong before there is any address
  // to judge.
  const std::vector<Case> cases = {
      {"the provider's page", Json{{"url", "https://checkout.stripe.com/c/pay/cs_test_1#frag"}}, ""},
      {"upper-case host", Json{{"url", "https://CHECKOUT.stripe.com/c/pay/cs_1"}}, ""},
      {"explicit https port", Json{{"url", "https://checkout.stripe.com:443/c/pay/cs_1"}}, ""},
      {"http", Json{{"url", "http://checkout.stripe.com/c/pay/cs_1"}}, "Invalid provider URL"},
      {"another host of the provider", Json{{"url", "https://billing.stripe.com/p/1"}},
       "Invalid provider URL"},
      {"a sub-domain", Json{{"url", "https://evil.checkout.stripe.com/c/pay/cs_1"}}, "Invalid provider URL"},
      {"a look-alike", Json{{"url", "https://checkout.stripe.com.evil.test/c"}}, "Invalid provider URL"},
      {"user information", Json{{"url", "https://checkout.stripe.com@evil.test/c"}}, "Invalid provider URL"},
      {"another port", Json{{"url", "https://checkout.stripe.com:8443/c"}}, "Invalid provider URL"},
      {"relative", Json{{"url", "/c/pay/cs_1"}}, "Invalid provider URL"},
      {"not an address", Json{{"url", "https://checkout stripe"}}, "Invalid provider URL"},
      {"url not text", Json{{"url", 7}}, "stripe-checkout: url must be text"},
      {"a list", Json::array(), "stripe-checkout: an object expected, got array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    checkoutReply = c.reply;
    EXPECT_EQ(testing::settledFailure(world, repository.checkout(SubscriptionOrderId::require("o-1"))),
              c.failure);
  }
  // The last row left a list as the reply, so a valid one is restored before checking that the
  // path survives into the returned address.
  checkoutReply = Json{{"url", "https://checkout.stripe.com/c/pay/cs_test_1"}};
  EXPECT_EQ(testing::settledValue(world, repository.checkout(SubscriptionOrderId::require("o-1"))).path,
            "/c/pay/cs_test_1");
  // The same reply that just passed is refused by a repository configured with another host value,
  // so the decision rests on the constructor argument. The temporary repository lives until the
  // end of this full expression, which covers the settling of its call.
  EXPECT_EQ(testing::settledFailure(world, SupabaseOrganizationCommerceRepository(world.client, "")
                                               .checkout(SubscriptionOrderId::require("o-1"))),
            "Invalid provider URL");
}

// Checks the textual form of a version 4 UUID: 32 hexadecimal digits and 4 hyphens make 36
// characters.
TEST(CheckoutRequestIds, AreNewLowerCaseUuidsEachTime) {
  const std::string first = newOperationRequestId();
  EXPECT_EQ(first.size(), 36u);
  // The version digit opens the third group: 8 digits, a hyphen, 4 digits and a hyphen put it at
  // index 14.
  EXPECT_EQ(first[14], '4');
  EXPECT_NE(first, newOperationRequestId());
  for (char c : first) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-');
}

TEST_F(CommerceRepositoryFixture, PassesEveryBackendFailureOnUnchanged) {
  using testing::FaultOutcome;
  using testing::StoreFault;
  // Names org-2 although the calls ask for org-1. It is still expected to succeed, because the
  // repository checks that a reply is an object and does not interpret its fields.
  const Json order{{"id", "o-2"}, {"status", "approved"}, {"organizationId", "org-2"}};
  // Builds the row for an operation backed by an RPC, so that the eight of them differ only in
  // name, path ending and call.
  const auto rpcRow = [&](const char* name, const char* rpc, std::function<kit::Future<void>()> call) {
    return testing::StoreFaultRow{{.name = name,
                                   .method = "POST",
                                   .path = std::string("/rest/v1/rpc/") + rpc,
                                   .foreignReply = order,
                                   .call = std::move(call)},
                                  testing::passThroughFaults(FaultOutcome::succeeds())};
  };
  // For the two operations that return no data: their reply body is not interpreted, so malformed
  // JSON counts as success, where operations that return data would fail.
  const std::vector<testing::StoreFaultCase> unread = testing::withOutcomes(
      testing::passThroughFaultsWithoutRows(), {{StoreFault::malformedJson, FaultOutcome::succeeds()}});
  // Covers all eleven operations: eight RPC rows and three function rows. Load's row aims at the
  // snapshot RPC, since currency failures are tolerated and would not pass through. The checkout
  // row's foreign reply is on the accepted host, so it gets past the host check.
  testing::runStoreFaultMatrix(
      world,
      {rpcRow("load", "get_my_organization_commerce",
              [&] { return testing::discard(repository.load(OrganizationId::require("org-1"))); }),
       rpcRow("receipt", "get_my_subscription_order_receipt",
              [&] { return testing::discard(repository.receipt(SubscriptionOrderId::require("o-2"))); }),
       rpcRow("createOrder", "create_my_checkout_order",
              [&] { return testing::discard(repository.createOrder(offerCommand())); }),
       rpcRow("acceptZeroOffer", "accept_my_zero_charge_offer",
              [&] { return testing::discard(repository.acceptZeroOffer(offerCommand())); }),
       rpcRow("updateRenewal", "set_my_organization_renewal_selection",
              [&] {
                return testing::discard(
                    repository.updateRenewal({}, OrganizationId::require("org-1"), "r-1", 1));
              }),
       rpcRow("prepareCatalogOffer", "prepare_my_catalog_offer",
              [&] { return testing::discard(repository.prepareCatalogOffer(catalogRequest())); }),
       rpcRow("prepareCatalogOfferWithDiscount", "prepare_my_catalog_offer_with_discount",
              [&] {
                return testing::discard(repository.prepareCatalogOfferWithDiscount(catalogRequest(), "X"));
              }),
       rpcRow("prepareIndependentAddonOffer", "prepare_my_independent_addon_offer_v1",
              [&] {
                return testing::discard(
                    repository.prepareIndependentAddonOffer(catalogRequest(), "", "month"));
              }),
       {{.name = "checkout",
         .method = "POST",
         .path = "/functions/v1/stripe-checkout",
         .foreignReply = Json{{"url", "https://checkout.stripe.com/c/pay/cs_other"}},
         .call = [&] { return testing::discard(repository.checkout(SubscriptionOrderId::require("o-2"))); }},
        testing::passThroughFaults(FaultOutcome::succeeds())},
       {{.name = "sendReceipt",
         .method = "POST",
         .path = "/functions/v1/send-subscription-order-email",
         .call = [&] { return repository.sendReceipt(SubscriptionOrderId::require("o-2")); }},
        unread},
       {{.name = "cancelRenewal",
         .method = "POST",
         .path = "/functions/v1/stripe-subscription-action",
         .call = [&] { return repository.cancelRenewal(CommerceContractId::require("c-1"), "r-1", 2); }},
        unread}});
}

}  // namespace
}  // namespace talvaris::commerce
