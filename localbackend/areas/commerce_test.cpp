// The commerce area: who may call what (the owner only, the public catalogue anyone), and the owner's
// road through the application's repository: the demo snapshot, the three preparations with the demo
// code, orders and zero-charge acceptance replayed per request id, the checkout address on the build's
// checkout host, the receipt and its mail, renewals, and refusals that read as the application's texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/core/request_ids.h"
#include "src/main/supabase_configuration.h"
#include "src/modules/commerce/data/order_service_source.h"
#include "src/modules/commerce/data/organization_commerce_source.h"
#include "src/modules/commerce/data/public_offer_catalog.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/organization_commerce_data.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using commerce::CatalogOfferRequest;
using commerce::OfferCommand;
using kit::Json;

// These ids name rows of the commerce area's demo data, so they have to change together with it.
// The tests also lean on that data's prices, revisions and row order, as noted where they do.
constexpr const char* kStartMonthly = "c5000000-0000-4000-8000-000000000101";
constexpr const char* kServiceRequestsAddon = "c5000000-0000-4000-8000-000000000103";
constexpr const char* kCalendarBundle = "c5000000-0000-4000-8000-000000000104";
constexpr const char* kSnapshot = "c5000000-0000-4000-8000-000000000401";
constexpr const char* kZeroOffer = "c5000000-0000-4000-8000-000000000502";
constexpr const char* kContract = "c5000000-0000-4000-8000-000000000301";
// A fixed request id, for calls whose id does not matter and for those repeated on purpose to get
// a replay. Where a call must count as a new one, the tests draw a fresh id instead.
constexpr const char* kRequestId = "0b7e3c1a-2d4f-4a6b-8c9d-0e1f2a3b4c5d";
const SubscriptionOrderId kOrder = SubscriptionOrderId::require("c5000000-0000-4000-8000-000000000701");

// The bodies are the same for each caller, so within one call the session is what decides between
// an answer and a refusal. The cases are gathered first and run together by expectCalls at the
// end.
TEST(CommerceArea, OnlyTheOwnerReachesTheOrganizationsCommerce) {
  const Json load{{"organization_id_input", demo::kOrganizationId}};
  const Json prepare{{"organization_id_input", demo::kOrganizationId},
                     {"price_version_id_input", kStartMonthly},
                     {"currency_input", "PLN"},
                     {"expected_snapshot_id_input", kSnapshot},
                     {"expected_renewal_revision_input", 1},
                     {"request_id_input", kRequestId}};
  const Json renewal{{"organization_id_input", demo::kOrganizationId},
                     {"excluded_module_keys_input", Json::array()},
                     {"expected_revision_input", 1},
                     {"request_id_input", kRequestId}};
  const Json order{{"order_id_input", "c5000000-0000-4000-8000-000000000701"}};
  const Json orderBody{{"orderId", "c5000000-0000-4000-8000-000000000701"}};
  const Json cancel{{"contractId", kContract}, {"expectedRevision", 1}, {"requestId", kRequestId}};
  // The invoice and support calls get their parameters from the application's own builder, so the
  // names tested are the ones it really sends.
  const Json service = commerce::orderServiceParameters(kOrder, Json::object());
  const Json invoice = commerce::orderServiceParameters(
      kOrder,
      Json{{"buyer_input", Json{{"kind", "organization"}, {"taxNumber", "5260001246"}, {"email", "a@b.pl"}}},
           {"expected_revision_input", 0},
           {"party_id_input", nullptr},
           {"request_id_input", kRequestId}});
  const Json support = commerce::orderServiceParameters(kOrder, Json{{"reason_input", "payment"},
                                                                     {"note_input", "Płatność odrzucona."},
                                                                     {"expected_revision_input", 0},
                                                                     {"request_id_input", kRequestId}});
  std::vector<CallCase> cases;
  // Five kinds of caller: the owner passes, someone signed in without the right gets 42501, and
  // someone without a session gets PGRST301.
  for (const char* who : {"owner", "member", "portal", "stranger", "anonymous"}) {
    const std::string w(who);
    const std::string denied = w == "owner" ? "none" : w == "anonymous" ? "PGRST301" : "42501";
    // The same three outcomes as HTTP statuses, for the calls with a dash in their name; those are
    // also the cases that carry the trailing true.
    const std::string deniedHttp = w == "owner" ? "none" : w == "anonymous" ? "http 401" : "http 403";
    cases.push_back({w + " reads the snapshot", w, "get_my_organization_commerce", load, denied});
    cases.push_back({w + " prepares an offer", w, "prepare_my_catalog_offer", prepare, denied});
    cases.push_back(
        {w + " changes the renewal", w, "set_my_organization_renewal_selection", renewal, denied});
    cases.push_back({w + " reads a receipt", w, "get_my_subscription_order_receipt", order, denied});
    cases.push_back(
        {w + " mails a receipt", w, "send-subscription-order-email", orderBody, deniedHttp, true});
    cases.push_back({w + " cancels a renewal", w, "stripe-subscription-action", cancel, deniedHttp, true});
    // The expected result is "none" for each caller, anonymous included, because the catalogue is
    // public.
    cases.push_back(
        {w + " reads the public catalogue", w, "get_public_system_catalog_v1", Json::object(), "none"});
    cases.push_back(
        {w + " reads an order's invoice request", w, "get_my_order_invoice_context", service, denied});
    cases.push_back({w + " asks for an order's invoice", w, "request_my_order_invoice", invoice, denied});
    cases.push_back({w + " reads an order's support request", w, "get_my_order_support", service, denied});
    cases.push_back({w + " asks for support on an order", w, "request_my_order_support", support, denied});
  }
  // The calculation sent is an empty object, so a 42501 shows the caller being turned away for who
  // they are, and not for a quote that fails to match.
  cases.push_back({"the owner of another organization's offer", "member", "accept_my_zero_charge_offer",
                   Json{{"offer_id_input", kZeroOffer},
                        {"expected_revision_input", 2},
                        {"expected_calculation_input", Json::object()},
                        {"request_id_input", kRequestId}},
                   "42501"});
  // Here the caller is entitled and the order's state is the obstacle, hence a conflict (409)
  // where the other cases have 401 or 403.
  cases.push_back({"a paid order's checkout", "owner", "stripe-checkout", orderBody, "http 409", true});
  expectCalls(cases);
}

// The world most tests here start from. Each test builds its own, so orders, renewals and
// cancellations made in one are not seen by the next, and the demo revisions start over.
struct CommerceAreaWorld : LocalAreasWorld {
  std::shared_ptr<commerce::SupabaseOrganizationCommerceRepository> repository;
  const OrganizationId organization = OrganizationId::require(demo::kOrganizationId);
  CommerceAreaWorld() : LocalAreasWorld({"accounts", "commercial", "commerce"}) {
    // Signed in once for the whole test: the repository's calls go out through this client and so
    // run as the owner.
    signInAs("owner@demo.talvaris.test", "demo-owner-1");
    // The checkout host comes from the build's settings, the same source the checkout test
    // compares the address with.
    repository = std::make_shared<commerce::SupabaseOrganizationCommerceRepository>(
        client, builtInSettings().checkoutHost);
  }
  // The application's text for the call's refusal ("" when it passed, "none" for a refusal without one).
  template <class T>
  std::string refusalText(kit::Future<T> future) {
    // The loop has to run first: a future still pending has no error yet and would read as a call
    // that passed.
    loop.runUntilIdle();
    if (!future.hasError()) return "";
    // What comes back is the key of a text, such as "quoteExpired", not the translated sentence,
    // so the tests hold in any language.
    const auto key = commerce::organizationPriceFailure(future.error());
    return key ? std::string(*key) : "none";
  }
  // Quotes the demo's snapshot and renewal revision 1. A test therefore prepares its offers before
  // it changes the renewal selection, which raises that revision to 2.
  CatalogOfferRequest request(const char* priceVersion, const char* currency, std::string requestId) {
    return {.currency = currency,
            .organizationId = OrganizationId::require(demo::kOrganizationId),
            .priceVersionId = PriceVersionId::require(priceVersion),
            .renewalRevision = 1,
            .requestId = std::move(requestId),
            .snapshotId = CommerceSnapshotId::from(kSnapshot)};
  }
};

TEST(CommerceArea, TheDemoSnapshotHoldsOffersOrdersAndACatalogueInTwoCurrencies) {
  CommerceAreaWorld world;
  const Json snapshot = world.settle(world.repository->load(world.organization));
  const std::vector<Json> offers = commerce::catalogRows(snapshot["offers"]);
  // Asserted rather than expected, and exact: the demo has two offers, one of them free of charge,
  // and the zero-charge tests need that one.
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(std::count_if(offers.begin(), offers.end(),
                          [](const Json& o) { return o["calculation"]["amountMinor"] == Json(0); }),
            1);
  // Joins an order's status with its payment state if it has one: "approved" alone, or
  // "approved/requires_resolution". The searches below ask only that each state occurs, so the
  // demo may hold further orders.
  std::vector<std::string> states;
  for (const Json& order : commerce::catalogRows(snapshot["orders"])) {
    states.push_back(
        std::string(order["status"].asString()) +
        (order["payment_state"].isString() ? "/" + std::string(order["payment_state"].asString()) : ""));
  }
  EXPECT_NE(std::find(states.begin(), states.end(), "pending_payment"), states.end());
  EXPECT_NE(std::find(states.begin(), states.end(), "approved"), states.end());
  EXPECT_NE(std::find(states.begin(), states.end(), "approved/requires_resolution"), states.end());

  const Json catalog = commerce::catalogMap(snapshot["catalog"]);
  EXPECT_EQ(catalog["currentSnapshotId"], Json(kSnapshot));
  const std::vector<Json> products = commerce::catalogRows(catalog["products"]);
  // Without a product the loop below would check nothing and still pass, and front() after it
  // would have no element to return.
  ASSERT_FALSE(products.empty());
  for (const Json& product : products) {
    // Names the product in a failure message, as the same checks run for each one.
    SCOPED_TRACE(commerce::catalogName(commerce::catalogMap(product["definition"]), "en"));
    const Json definition = commerce::catalogMap(product["definition"]);
    std::vector<std::string> currencies;
    for (const Json& price : commerce::catalogRows(definition["prices"]))
      currencies.emplace_back(price["currency"].asString());
    // Vectors compare in order, so this fixes PLN before EUR as well as the pair itself; a third
    // currency would fail too.
    EXPECT_EQ(currencies, (std::vector<std::string>{"PLN", "EUR"}));
    EXPECT_TRUE(product["moduleKeys"].isArray());
    EXPECT_TRUE(product["group"]["regionCurrencies"].isObject());
    EXPECT_TRUE(definition["limits"].isObject());
  }
  // Relies on the catalogue listing this plan first. Its first limit line is checked as the Polish
  // text a user reads, with the number filled in.
  const Json start = products.front();
  EXPECT_EQ(
      commerce::catalogLimitLines("pl", commerce::catalogMap(start["definition"])["limits"]).front().text,
      "Konta z dostępem: 5");
}

TEST(CommerceArea, ThePreparedOfferBecomesOneOrderPerRequestAndOpensOnTheCheckoutHost) {
  CommerceAreaWorld world;
  const Json prepared =
      world.settle(world.repository->prepareCatalogOffer(world.request(kStartMonthly, "EUR", kRequestId)));
  // Minor units: 5900 is 59.00 EUR, the same price the receipt further down gives as 59.0.
  EXPECT_EQ(prepared["calculation"]["amountMinor"], Json(5900));
  // Asked again under the same id: the same offer.
  EXPECT_EQ(
      world.settle(world.repository->prepareCatalogOffer(world.request(kStartMonthly, "EUR", kRequestId))),
      prepared);

  // An order repeats the offer's revision and calculation, which ties it to the price the buyer
  // saw. It gets a request id of its own, apart from the one that prepared the offer.
  OfferCommand command{.offerId = CommerceOfferId::require(prepared["offerId"].asString()),
                       .revision = prepared["offerRevision"].asInt(),
                       .calculation = prepared["calculation"],
                       .requestId = newOperationRequestId()};
  const Json order = world.settle(world.repository->createOrder(command));
  EXPECT_EQ(order["status"], Json("pending_payment"));
  EXPECT_EQ(world.settle(world.repository->createOrder(command)), order) << "replayed, not a second order";
  // Identical but for the request id, so it counts as a new order and not as a replay; it is
  // refused because the first order still awaits payment.
  OfferCommand another = command;
  another.requestId = newOperationRequestId();
  EXPECT_EQ(world.refusalText(world.repository->createOrder(another)), "pricePendingOrder");

  const SubscriptionOrderId orderId = SubscriptionOrderId::require(order["id"].asString());
  // The order is still pending payment, which is what lets it have a checkout; the next test shows
  // an approved one being refused.
  const WebAddress checkout = world.settle(world.repository->checkout(orderId));
  EXPECT_EQ(checkout.host, builtInSettings().checkoutHost);
  EXPECT_EQ(checkout.scheme, "https");
  const Json receipt = world.settle(world.repository->receipt(orderId));
  EXPECT_EQ(receipt["organizationId"], Json(demo::kOrganizationId));
  EXPECT_EQ(receipt["status"], Json("pending_payment"));
  EXPECT_EQ(receipt["amount"], Json(59.0));
  world.settle(world.repository->sendReceipt(orderId));

  // The first order is still pending, yet the answer is "quoteExpired" and not
  // "pricePendingOrder": a calculation that differs from the offer's is noticed before the pending
  // order is.
  OfferCommand changed = command;
  changed.requestId = newOperationRequestId();
  changed.calculation = Json{{"amountMinor", 1}};
  EXPECT_EQ(world.refusalText(world.repository->createOrder(changed)), "quoteExpired");
  changed.revision = 9;
  EXPECT_EQ(world.refusalText(world.repository->createOrder(changed)), "quoteExpired");
}

TEST(CommerceArea, TheZeroChargeOfferIsAcceptedOncePerRequest) {
  CommerceAreaWorld world;
  const Json snapshot = world.settle(world.repository->load(world.organization));
  const std::vector<Json> offers = commerce::catalogRows(snapshot["offers"]);
  // Found by id and not by position, so the order of the offers does not matter here.
  const auto zero = std::find_if(offers.begin(), offers.end(),
                                 [](const Json& o) { return o["offer"]["id"] == Json(kZeroOffer); });
  // Has to stop the test: the lines below dereference the iterator.
  ASSERT_NE(zero, offers.end());
  // Tells the application that this offer is accepted directly instead of being paid through a
  // checkout.
  EXPECT_EQ((*zero)["checkoutBlock"], Json("zeroChargeAcceptance"));
  // Revision and calculation are taken from the snapshot just loaded, as the application would do,
  // so the acceptance agrees with the stored offer.
  const OfferCommand accept{.offerId = CommerceOfferId::require(kZeroOffer),
                            .revision = (*zero)["offer"]["commerce_revision"].asInt(),
                            .calculation = (*zero)["calculation"],
                            .requestId = kRequestId};
  const Json order = world.settle(world.repository->acceptZeroOffer(accept));
  EXPECT_EQ(order["status"], Json("approved"));
  EXPECT_EQ(world.settle(world.repository->acceptZeroOffer(accept)), order);
  // The offer was accepted twice under one request id, and a count of exactly one more shows that
  // the replay stored nothing.
  const std::size_t orders = world.settle(world.repository->load(world.organization))["orders"].size();
  EXPECT_EQ(orders, snapshot["orders"].size() + 1);
  // "none" means the call was refused without a text of its own; had the checkout been opened, the
  // helper would have returned an empty string.
  EXPECT_EQ(
      world.refusalText(world.repository->checkout(SubscriptionOrderId::require(order["id"].asString()))),
      "none")
      << "an approved order has no checkout";
}

TEST(CommerceArea, DiscountsAddOnsAndRenewalsAnswerWithTheApplicationsTexts) {
  CommerceAreaWorld world;
  const Json discounted = world.settle(world.repository->prepareCatalogOfferWithDiscount(
      world.request(kStartMonthly, "PLN", newOperationRequestId()), "DEMO10"));
  // The plan costs 249.00 PLN. Ten percent of 24900 is 2490, which leaves 22410 in minor units,
  // while discountAmount gives the same 2490 in złoty, as 24.9.
  EXPECT_EQ(discounted["calculation"]["amountMinor"], Json(22410));
  EXPECT_EQ(discounted["calculation"]["discountAmount"], Json(24.9));
  // The code itself is valid, as the call above shows; it is refused here because the bundle is
  // free and there is nothing to take a discount from.
  EXPECT_EQ(world.refusalText(world.repository->prepareCatalogOfferWithDiscount(
                world.request(kCalendarBundle, "PLN", newOperationRequestId()), "DEMO10")),
            "priceFreeNoDiscount");
  // The products are priced in PLN and EUR, so a dollar quote is refused rather than converted.
  EXPECT_EQ(world.refusalText(world.repository->prepareCatalogOffer(
                world.request(kStartMonthly, "USD", newOperationRequestId()))),
            "currencyQuoteUnavailable");
  // A missing snapshot id is treated like an outdated one: the caller has to say which catalogue
  // the price was seen in.
  CatalogOfferRequest stale = world.request(kStartMonthly, "PLN", newOperationRequestId());
  stale.snapshotId = std::nullopt;
  EXPECT_EQ(world.refusalText(world.repository->prepareCatalogOffer(stale)), "quoteExpired");

  // One add-on price version asked for with two periods: "year" is quoted and "week" refused, so
  // the period sent is checked and not replaced by a default.
  const Json addon = world.settle(world.repository->prepareIndependentAddonOffer(
      world.request(kServiceRequestsAddon, "EUR", newOperationRequestId()), "", "year"));
  EXPECT_EQ(addon["calculation"]["billingPeriod"], Json("priceCycleYearly"));
  EXPECT_EQ(world.refusalText(world.repository->prepareIndependentAddonOffer(
                world.request(kServiceRequestsAddon, "EUR", newOperationRequestId()), "", "week")),
            "addonPeriodUnavailable");

  // Kept in a variable because the same id is sent twice, to get the replay.
  const std::string renewalRequest = newOperationRequestId();
  const Json renewed =
      world.settle(world.repository->updateRenewal({"maintenance"}, world.organization, renewalRequest, 1));
  EXPECT_EQ(renewed["renewalRevision"], Json(2));
  // By now the selection is at revision 2 and this call still says 1. It succeeds because the
  // request id is recognised before the revision is compared; the other way round, a retry after a
  // lost reply would look like a conflict.
  EXPECT_EQ(
      world.settle(world.repository->updateRenewal({"maintenance"}, world.organization, renewalRequest, 1)),
      renewed);
  // The same outdated revision under a new request id is a real conflict and is refused.
  EXPECT_EQ(
      world.refusalText(world.repository->updateRenewal({}, world.organization, newOperationRequestId(), 1)),
      "quoteExpired");
  // Still "maintenance" alone: neither the replay nor the refused empty selection changed what is
  // stored.
  EXPECT_EQ(world.settle(world.repository->load(world.organization))["catalog"]["excludedModuleKeys"],
            Json::array({"maintenance"}));

  // The 1 here is the contract's own revision, which the renewal change above has not moved.
  world.settle(
      world.repository->cancelRenewal(CommerceContractId::require(kContract), newOperationRequestId(), 1));
  const Json contracts = world.settle(world.repository->load(world.organization))["recurringContracts"];
  EXPECT_EQ(contracts[0]["cancelAtPeriodEnd"], Json(true));
}

// Reads the stored rows where the tests above read replies, so a command that answers well but
// writes wrongly is caught. The blocks share one world and run in order; the offer is prepared in
// the first, while the renewal revision is still 1.
TEST(CommerceArea, EachCommandStoresWhatItOwes) {
  CommerceAreaWorld world;
  // The other organization's renewal row, which the first one's selection must leave alone.
  appendRow(*world.backend, "commerce_renewal_selections",
            Json{{"id", demo::kSecondOrganizationId},
                 {"organization_id", demo::kSecondOrganizationId},
                 {"renewal_revision", 3},
                 {"excluded_module_keys", Json::array()},
                 {"licensed_module_keys", Json::array({"devices"})}});
  {
    SCOPED_TRACE("an order: the offer's organization, pending payment, its request id");
    const Json prepared =
        world.settle(world.repository->prepareCatalogOffer(world.request(kStartMonthly, "EUR", kRequestId)));
    const OfferCommand command{.offerId = CommerceOfferId::require(prepared["offerId"].asString()),
                               .revision = prepared["offerRevision"].asInt(),
                               .calculation = prepared["calculation"],
                               .requestId = newOperationRequestId()};
    const Json order = world.settle(world.repository->createOrder(command));
    // The reply supplies no more than the id; the columns are read from the backend's table.
    expectColumns(storedRow(*world.backend, "subscription_orders", std::string(order["id"].asString())),
                  {{"service_company_id", demo::kOrganizationId},
                   {"commercial_offer_id", prepared["offerId"]},
                   {"status", "pending_payment"},
                   {"payment_method", "card"},
                   {"commerce_revision", 1},
                   {"request_id", command.requestId}});
  }
  {
    SCOPED_TRACE("a zero-charge acceptance: approved at once, without a card");
    const Json snapshot = world.settle(world.repository->load(world.organization));
    // Copied out of the loop because the offers are gone after it. Should the offer not be found,
    // these stay null and 0, and the acceptance below does not match any quote.
    Json calculation;
    std::int64_t revision = 0;
    for (const Json& offer : commerce::catalogRows(snapshot["offers"])) {
      if (offer["offer"]["id"] != Json(kZeroOffer)) continue;
      calculation = offer["calculation"];
      revision = offer["offer"]["commerce_revision"].asInt();
    }
    // The card order from the block above is still pending, and a zero-charge acceptance goes
    // through all the same.
    const Json order =
        world.settle(world.repository->acceptZeroOffer({.offerId = CommerceOfferId::require(kZeroOffer),
                                                        .revision = revision,
                                                        .calculation = calculation,
                                                        .requestId = newOperationRequestId()}));
    expectColumns(storedRow(*world.backend, "subscription_orders", std::string(order["id"].asString())),
                  {{"service_company_id", demo::kOrganizationId},
                   {"commercial_offer_id", kZeroOffer},
                   {"status", "approved"},
                   {"payment_method", "zero_charge"}});
  }
  {
    SCOPED_TRACE("the renewal selection: the organization's own row, its revision raised");
    world.settle(
        world.repository->updateRenewal({"devices"}, world.organization, newOperationRequestId(), 1));
    expectColumns(storedRow(*world.backend, "commerce_renewal_selections", demo::kOrganizationId),
                  {{"renewal_revision", 2}, {"excluded_module_keys", Json::array({"devices"})}});
    // The other organization's row is still as it was added above.
    expectColumns(storedRow(*world.backend, "commerce_renewal_selections", demo::kSecondOrganizationId),
                  {{"renewal_revision", 3}, {"excluded_module_keys", Json::array()}});
    EXPECT_EQ(world.refusalText(
                  world.repository->updateRenewal({}, world.organization, newOperationRequestId(), 1)),
              "quoteExpired");
    // Read again after the refusal: revision 2 and "devices" must survive, so a stale call may not
    // write before it is turned away.
    expectColumns(storedRow(*world.backend, "commerce_renewal_selections", demo::kOrganizationId),
                  {{"renewal_revision", 2}, {"excluded_module_keys", Json::array({"devices"})}});
  }
  {
    SCOPED_TRACE("a contract's cancellation: at period end, its revision raised; the stale one refused");
    const CommerceContractId contract = CommerceContractId::require(kContract);
    world.settle(world.repository->cancelRenewal(contract, newOperationRequestId(), 1));
    expectColumns(storedRow(*world.backend, "commerce_recurring_contracts", kContract),
                  {{"cancelAtPeriodEnd", true}, {"revision", 2}, {"organization_id", demo::kOrganizationId}});
    // A fresh request id, so this is no replay of the cancellation above: the outdated revision
    // alone has to stop it.
    auto stale = world.repository->cancelRenewal(contract, newOperationRequestId(), 1);
    // The refusal appears only once the loop has run; before that, hasError would be false. The
    // test asks just for a failure here, without naming a text.
    world.loop.runUntilIdle();
    EXPECT_TRUE(stale.hasError()) << "a cancellation at the stale revision went through";
    // A second write would have made this 3.
    expectColumns(storedRow(*world.backend, "commerce_recurring_contracts", kContract), {{"revision", 2}});
  }
}

TEST(CommerceArea, ThePublicCatalogueListsThePublicPresetVariantsToAnyone) {
  // The plain world, with nobody signed in: the availability source has to work for a visitor
  // without a session.
  talvaris::testing::TestWorld world;
  installLocalAreas(*world.backend, {"accounts", "commerce"});
  commerce::SupabasePublicOfferAvailabilitySource source(world.client);
  // Asks about a price version and a preset version as a pair, so a price counts as offered only
  // together with its own preset.
  const auto asked = [&](const char* preset, const char* price) {
    auto future = source.contains({.priceVersionId = PriceVersionId::require(price),
                                   .presetVersionId = PresetVersionId::require(preset)});
    world.loop.runUntilIdle();
    return future.value();
  };
  // One preset sold under two price versions: both pairs are listed.
  EXPECT_TRUE(asked("c5000000-0000-4000-8000-000000000201", kStartMonthly));
  EXPECT_TRUE(asked("c5000000-0000-4000-8000-000000000201", "c5000000-0000-4000-8000-000000000102"));
  // An unlisted pair is answered with false and not with an error.
  EXPECT_FALSE(asked("c5000000-0000-4000-8000-000000000202", "c5000000-0000-4000-8000-000000000105"));
}

}  // namespace
}  // namespace talvaris::localbackend

namespace talvaris::localbackend {
namespace {

TEST(CommerceArea, AnOrdersInvoiceAndSupportRequestsKeepTheirRevisionAndReplayTheirRequestId) {
  talvaris::testing::TestWorld world;
  installLocalAreas(*world.backend, {"accounts", "commercial", "commerce", "tools", "personal_commerce"});
  signInOnTheWire(*world.client, world.loop, "owner@demo.talvaris.test", "demo-owner-1");
  commerce::SupabaseOrderServiceSource services(world.client);
  const SubscriptionOrderId order = kOrder;
  // Runs the loop, then hands the future back so the caller can take its value. It uses EXPECT
  // because an ASSERT returns without a value, which a lambda with a result cannot do; the error
  // is described only when there is one.
  const auto settle = [&world](auto future) {
    world.loop.runUntilIdle();
    EXPECT_FALSE(future.hasError()) << (future.hasError() ? kit::describeException(future.error()) : "");
    return future;
  };
  // Revision 0 stands for nothing saved yet, and it is what the first request has to quote.
  EXPECT_EQ(settle(services.invoiceContext(order)).value()["buyer"]["revision"], Json(0));
  // One set of values for both calls below, so the second repeats the request id as well as the
  // contents.
  const Json values{
      {"buyer_input", Json{{"kind", "organization"}, {"taxNumber", "5260001246"}, {"email", "a@b.pl"}}},
      {"expected_revision_input", 0},
      {"party_id_input", nullptr},
      {"request_id_input", kRequestId}};
  settle(services.requestInvoice(order, values));
  settle(services.requestInvoice(order, values));  // the same request again: replayed, not a conflict
  // Two calls, one revision step: a replay that wrote again would have made this 2.
  EXPECT_EQ(settle(services.invoiceContext(order)).value()["request"]["revision"], Json(1));
  // An order without a support request yields an empty optional, not a row at revision 0.
  EXPECT_EQ(settle(services.supportState(order)).value(), std::nullopt);
  // Support counts its own revisions: 0 is right here although the invoice request on the same
  // order already stands at 1.
  settle(services.requestSupport(order, Json{{"reason_input", "payment"},
                                             {"note_input", "Płatność odrzucona."},
                                             {"expected_revision_input", 0},
                                             {"request_id_input", newOperationRequestId()}}));
  EXPECT_EQ(settle(services.supportState(order)).value()->at("revision"), Json(1));
}

}  // namespace
}  // namespace talvaris::localbackend
