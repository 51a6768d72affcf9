// The organization commerce page as an owner meets it: the buy flow (zero-charge acceptance, an order with
// the invoice question and the checkout, a refused checkout address, a context switch during an await, the
// request id per intent, a reload on resume) and the offer and order cards (focus filter, checkout blocks,
// payments needing resolution, limits, the build-system catalogue of public pairs).
#include "src/modules/commerce/ui/organization_commerce_page.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "src/modules/commerce/logic/public_offer_providers.h"
#include "src/modules/commerce/testing/commerce_screen_world.h"
#include "src/testing/screen_action.h"

namespace talvaris::commerce {
namespace {

using kit::Json;
using kit::ui::make;

// The refusal and timeout tests look for this exact text, and two tests check its absence, so it
// has to match the page's wording word for word. If the page's text changed, the absence checks
// would still pass while proving nothing.
constexpr const char* kOperationFailed = "The operation failed. Refresh the data and try again.";

// Starts with one priced offer, whose default amount is 10000 minor units, one offer overridden to
// zero, and no orders. A test that needs other data replaces the snapshot before it calls open().
struct PageWorld : fakes::CommerceScreenWorld {
  int activated = 0;
  PageWorld() {
    commerce->snapshot =
        Json{{"offers",
              Json::array({fakes::offerEntry("paid"), fakes::offerEntry("free", Json{{"amountMinor", 0}})})},
             {"orders", Json::array()}};
  }
  // Replaces any onActivated the caller passed, so that activated counts the calls. The callback
  // keeps a pointer to this world, which therefore has to stay in place while the page is running.
  void open(OrganizationCommercePageOptions options = {}) {
    options.onActivated = [this] { ++activated; };
    start(make<OrganizationCommercePage>(std::move(options)));
  }
};

// The reply's status decides the outcome, not the mere fact that the call answered. With approved,
// the organization is refreshed once and onActivated runs once; with pending_payment neither
// happens and the failure text appears.
TEST(OrganizationCommerceBuyFlow, AcceptsAZeroChargeOfferWithoutInvoiceOrCheckout) {
  struct Case {
    const char* name;
    const char* status;
    bool approved;
  };
  for (const Case& c :
       std::vector<Case>{{"approved", "approved", true}, {"pending", "pending_payment", false}}) {
    SCOPED_TRACE(c.name);
    PageWorld world;
    world.commerce->zeroReply = Json{{"id", "order-zero"}, {"status", c.status}};
    world.open();
    ASSERT_TRUE(world.shows("Accept conditions without an additional charge"));
    ASSERT_TRUE(world.tap("buy-offer-free"));
    EXPECT_EQ(world.commerce->callsTo("acceptZeroOffer").size(), 1u);
    EXPECT_TRUE(world.commerce->callsTo("createOrder").empty());
    EXPECT_FALSE(world.has("commerce-invoice-yes"));
    EXPECT_TRUE(world.commerce->callsTo("checkout").empty());
    EXPECT_TRUE(world.opened.empty());
    // Comparing the whole list proves both the number of refreshes and their target: exactly one,
    // for kOrg, or none at all.
    EXPECT_EQ(world.refreshedFor,
              c.approved ? std::vector<std::string>{fakes::kOrg} : std::vector<std::string>{});
    EXPECT_EQ(world.activated, c.approved ? 1 : 0);
    EXPECT_EQ(world.shows(kOperationFailed), !c.approved);
    // The button has to come back after the failed case as well, or the owner could not try again.
    EXPECT_TRUE(world.enabled("buy-offer-free"));
  }
}

// Follows the paid path in order: the press creates the order, the invoice question waits for an
// answer, and that answer leads to the checkout call whose address is opened.
TEST(OrganizationCommerceBuyFlow, OrdersAsksForTheInvoiceAndOpensTheCheckout) {
  PageWorld world;
  world.open();
  ASSERT_TRUE(world.tap("buy-offer-paid"));
  ASSERT_EQ(world.commerce->callsTo("createOrder").size(), 1u);
  const Json sent = world.commerce->callsTo("createOrder").front().params;
  EXPECT_EQ(sent["offerId"], Json("paid"));
  // The order carries the offer's revision and calculated amount along with its id, so the request
  // states which version of the offer and which price the owner pressed on.
  EXPECT_EQ(sent["revision"], Json(3));
  EXPECT_EQ(sent["calculation"]["amountMinor"], Json(10000));
  ASSERT_TRUE(world.has("commerce-invoice-yes"));
  // Nothing may be opened while the question is unanswered, although the order already exists by
  // now.
  EXPECT_TRUE(world.opened.empty());
  ASSERT_TRUE(world.tap("commerce-invoice-skip"));
  // The id order-new comes from the reply to createOrder, which shows that the checkout is
  // requested for the order just made and not for the offer.
  EXPECT_EQ(world.commerce->callsTo("checkout").front().params["orderId"], Json("order-new"));
  EXPECT_EQ(world.opened, std::vector<std::string>{"https://checkout.stripe.com/c/pay/cs_test_1"});
  EXPECT_TRUE(world.enabled("buy-offer-paid"));
}

// Answering yes loads the invoice context of the new order. Cancelling there ends the whole flow
// rather than falling through to the checkout, and frees the button.
TEST(OrganizationCommerceBuyFlow, CancellingTheInvoiceRequestOpensNoCheckout) {
  PageWorld world;
  world.open();
  ASSERT_TRUE(world.tap("buy-offer-paid"));
  ASSERT_TRUE(world.tap("commerce-invoice-yes"));
  // The full list is compared, so opening the request has read the context and made no other call
  // on orders.
  EXPECT_EQ(world.orders->calls, std::vector<std::string>{"invoiceContext:order-new"});
  ASSERT_TRUE(world.tap("invoice-request-cancel"));
  EXPECT_TRUE(world.commerce->callsTo("checkout").empty());
  EXPECT_TRUE(world.opened.empty());
  EXPECT_TRUE(world.enabled("buy-offer-paid"));
}

// The order and the checkout call both succeed here; it is the address in the reply that is turned
// down. It is checked before the browser is opened, so opened stays empty and the owner sees the
// failure text.
TEST(OrganizationCommerceBuyFlow, RefusesACheckoutAddressOnAnotherHost) {
  PageWorld world;
  world.commerce->checkoutAddress = "https://pay.example.com/c/1";
  world.open();
  ASSERT_TRUE(world.tap("buy-offer-paid"));
  ASSERT_TRUE(world.tap("commerce-invoice-skip"));
  EXPECT_TRUE(world.opened.empty());
  EXPECT_TRUE(world.shows(kOperationFailed));
}

// Holds one call unanswered, switches the organization, then lets the call answer. The late result
// belongs to the earlier organization, so it may neither continue the flow nor show an error in
// the new one.
TEST(OrganizationCommerceBuyFlow, DropsALateResultAfterAnOrganizationSwitch) {
  struct Case {
    const char* name;
    const char* held;
  };
  for (const Case& c : std::vector<Case>{{"order", "createOrder"}, {"checkout", "checkout"}}) {
    SCOPED_TRACE(c.name);
    PageWorld world;
    world.open();
    // The hold is placed before the press because it applies to the next call of that name.
    kit::Completer<void> gate = world.commerce->holdNext(c.held);
    ASSERT_TRUE(world.tap("buy-offer-paid"));
    // The checkout is sent after the invoice question is answered, so this case needs one more
    // press to reach the held call. In the createOrder case the flow is already waiting.
    if (std::string(c.held) == "checkout") ASSERT_TRUE(world.tap("commerce-invoice-skip"));
    // A disabled button confirms that the call is still unanswered at the moment of the switch.
    EXPECT_FALSE(world.enabled("buy-offer-paid"));
    world.actAs("owner", fakes::kOtherOrg);
    gate.complete();
    world.tester->pumpAndSettle();
    // For the held order the invoice question would have been the next step, and for the held
    // checkout the browser. Both checks run in both cases.
    EXPECT_FALSE(world.has("commerce-invoice-yes"));
    EXPECT_TRUE(world.opened.empty());
    EXPECT_FALSE(world.shows(kOperationFailed));
    // The busy state must not outlive the switch, or the new organization would begin with a dead
    // button.
    EXPECT_TRUE(world.enabled("buy-offer-paid"));
  }
}

// A request id stands for one intent to buy. It survives an attempt whose outcome is unknown, and
// is replaced after an organization switch, a new sign-in epoch or a definite refusal.
TEST(OrganizationCommerceBuyFlow, KeepsTheOrderRequestIdUntilTheContextChanges) {
  PageWorld world;
  world.open();
  // Makes one attempt and returns the request id of the latest createOrder call. An attempt that
  // succeeds leaves the invoice question open, so it is skipped here to let the next press reach
  // the offer button; a failed attempt shows no question.
  const auto orderAttempt = [&world](bool failsInTransit) {
    if (failsInTransit) world.commerce->failNext("createOrder", kit::TimeoutError("no answer"));
    EXPECT_TRUE(world.tap("buy-offer-paid"));
    if (world.has("commerce-invoice-skip")) world.tap("commerce-invoice-skip");
    return world.commerce->callsTo("createOrder").back().params["requestId"];
  };
  const Json first = orderAttempt(true);
  EXPECT_TRUE(world.shows(kOperationFailed));
  // A timeout does not tell whether the order was created, so the retry has to repeat the same id
  // instead of asking for a second order.
  EXPECT_EQ(orderAttempt(false), first);
  // Switching away and back ends on the same organization, yet the id must differ, so comparing
  // organization ids alone would not be enough.
  world.actAs("owner", fakes::kOtherOrg);
  world.actAs("owner", fakes::kOrg);
  const Json afterSwitch = orderAttempt(false);
  EXPECT_NE(afterSwitch, first);
  // Here the organization stays the same and just the epoch moves. The new id is compared with
  // both earlier ones, so neither may return.
  world.bumpEpoch();
  const Json afterSignIn = orderAttempt(false);
  EXPECT_NE(afterSignIn, first);
  EXPECT_NE(afterSignIn, afterSwitch);

  // A definite refusal drops the id: the next attempt is a new intent.
  world.commerce->failNext("createOrder",
                           kit::backend::BackendError(400, "P0001", "Offer revision conflict"));
  // The argument is false because the failure is already queued above. The returned id is the one
  // the backend refused, and the following attempt must not reuse it.
  const Json refused = orderAttempt(false);
  EXPECT_NE(orderAttempt(false), refused);
}

// A resume reloads the data once a checkout has been opened, since the payment happens outside the
// page. A resume before that causes no load.
TEST(OrganizationCommerceBuyFlow, ReloadsWhenTheUserComesBackFromTheCheckout) {
  PageWorld world;
  world.open();
  const std::size_t loads = world.commerce->callsTo("load").size();
  world.platform->setLifecycleState(kit::AppLifecycleState::resumed);
  world.tester->pumpAndSettle();
  EXPECT_EQ(world.commerce->callsTo("load").size(), loads);  // nothing was opened yet
  ASSERT_TRUE(world.tap("buy-offer-paid"));
  ASSERT_TRUE(world.tap("commerce-invoice-skip"));
  // Counted again after the purchase, so that loads made by the buy flow itself are not mistaken
  // for the reload on resume.
  const std::size_t afterOrder = world.commerce->callsTo("load").size();
  // Passes through hidden first, so that the resume is a real change of state, as when the browser
  // covers the app.
  world.platform->setLifecycleState(kit::AppLifecycleState::hidden);
  world.platform->setLifecycleState(kit::AppLifecycleState::resumed);
  world.tester->pumpAndSettle();
  EXPECT_EQ(world.commerce->callsTo("load").size(), afterOrder + 1);
}

TEST(OrganizationCommercePage, AMemberIsAskedToTurnToTheOwner) {
  PageWorld world;
  world.open();
  // The role changes while the page is already open, so the page has to react to it and take the
  // buy button away.
  world.actAs("member");
  EXPECT_TRUE(world.has("commerce-ask-owner"));
  EXPECT_FALSE(world.has("buy-offer-paid"));
}

// The focus narrows the offers by module key and leaves the orders alone. This world is never
// opened; it just holds the snapshot that each case copies into a page of its own.
TEST(OrganizationCommercePage, FocusFiltersOffersAndKeepsEveryOrder) {
  PageWorld world;
  world.commerce->snapshot = Json{
      {"offers",
       Json::array(
           {fakes::offerEntry("devices-offer"),
            fakes::offerEntry("costs-offer", Json::object(),
                              Json{{"modules", Json::array({Json{{"module_key_snapshot", "costs"}}})}})})},
      {"orders", Json::array({fakes::orderRow("o-1", "approved"), fakes::orderRow("o-2", "cancelled")})}};
  struct Case {
    const char* name;
    std::optional<std::string> focus;
    bool devices;
    bool costs;
  };
  // The costs focus keeps the one offer whose modules name costs. Rentals matches neither offer,
  // which brings up the empty notice, while both orders remain listed.
  for (const Case& c : std::vector<Case>{{"no focus", std::nullopt, true, true},
                                         {"costs", "costs", false, true},
                                         {"rentals", "rentals", false, false}}) {
    SCOPED_TRACE(c.name);
    PageWorld page;
    page.commerce->snapshot = world.commerce->snapshot;
    page.open(OrganizationCommercePageOptions{.focusModuleKey = c.focus});
    EXPECT_EQ(page.has("commerce-offer-devices-offer"), c.devices);
    EXPECT_EQ(page.has("commerce-offer-costs-offer"), c.costs);
    EXPECT_EQ(page.has("commerce-no-offers"), !c.devices && !c.costs);
    EXPECT_TRUE(page.has("commerce-order-o-1"));
    EXPECT_TRUE(page.has("commerce-order-o-2"));
  }
}

// Covers how a card chooses its button: a block on the offer, a pending order that belongs to the
// offer, or an order whose payment has to be resolved first.
TEST(OrganizationCommercePage, CheckoutBlocksPendingOrdersAndLimits) {
  PageWorld world;
  world.commerce->snapshot = Json{
      {"offers",
       Json::array(
           {fakes::offerEntry("zero-ok", Json::object(), Json{{"checkoutBlock", "zeroChargeAcceptance"}}),
            fakes::offerEntry("blocked", Json::object(), Json{{"checkoutBlock", "pricingIncomplete"}}),
            fakes::offerEntry("pending")})},
      {"orders",
       Json::array(
           {fakes::orderRow("resolve", "pending_payment", Json{{"payment_state", "requires_resolution"}}),
            fakes::orderRow("pay", "pending_payment", Json{{"commercial_offer_id", "pending"}})})}};
  world.open();
  // The value zeroChargeAcceptance does not count as an obstacle: no notice is shown and the
  // button works. The value pricingIncomplete gives a notice and a disabled button.
  EXPECT_FALSE(world.has("offer-block-zero-ok"));
  EXPECT_TRUE(world.enabled("buy-offer-zero-ok"));
  EXPECT_TRUE(world.has("offer-block-blocked"));
  EXPECT_FALSE(world.enabled("buy-offer-blocked"));
  // The order pay names this offer in commercial_offer_id and is still pending, so the offer's
  // button resumes that order instead of starting another.
  EXPECT_TRUE(world.tester->exists(kit::ui::find::descendant(
      kit::ui::find::byKey(kit::ui::Key("buy-offer-pending")), kit::ui::find::text("Resume checkout"))));
  // Both orders are pending_payment; requires_resolution alone makes the difference, replacing the
  // pay button with a notice.
  EXPECT_TRUE(world.has("order-resolution-resolve"));
  EXPECT_FALSE(world.has("pay-order-resolve"));
  EXPECT_TRUE(world.has("pay-order-pay"));
  // Neither the offer nor the plan names limits: every one reads as unlimited.
  EXPECT_TRUE(world.shows("Users: ∞"));
  EXPECT_TRUE(world.shows("Customers: ∞"));

  // Resuming the pending order goes straight to the invoice question, without a new order.
  ASSERT_TRUE(world.tap("buy-offer-pending"));
  EXPECT_TRUE(world.commerce->callsTo("createOrder").empty());
  ASSERT_TRUE(world.tap("commerce-invoice-skip"));
  // The id sent is the existing order's, pay, and not the offer's, pending.
  EXPECT_EQ(world.commerce->callsTo("checkout").front().params["orderId"], Json("pay"));
}

// The cards show the amounts the commerce view read: an offer's total and its priced parts other than zero,
// an order's gross total, and a dash for an order whose total is no number.
TEST(OrganizationCommercePage, OfferAndOrderCardsShowTheirAmounts) {
  // The total is finalPrice plus oneTimePrice: 100.50 + 20 = 120.5. It is not the sum of the
  // listed parts, as 80 + 20 + 0 - 10.5 would give 89.5. Amounts arrive both as text and as
  // numbers, and both have to be read.
  PageWorld world;
  world.commerce->snapshot =
      Json{{"offers", Json::array({fakes::offerEntry("priced", Json{{"finalPrice", "100.50"},
                                                                    {"oneTimePrice", 20},
                                                                    {"basePrice", 80},
                                                                    {"modulesPrice", 0},
                                                                    {"discountAmount", -10.5}})})},
           {"orders", Json::array({fakes::orderRow("readable", "paid", Json{{"gross_total", "12.50"}}),
                                   fakes::orderRow("comma", "paid", Json{{"gross_total", "12,50"}})})}};
  world.open();
  const auto cardShows = [&world](const std::string& card, const std::string& part) {
    return world.tester->exists(kit::ui::find::descendant(kit::ui::find::byKey(kit::ui::Key(card)),
                                                          kit::ui::find::textContaining(part)));
  };
  // Expected amounts go through the shared money formatter, so the checks do not depend on its
  // spacing or currency placement.
  const auto pln = [](const char* amount) { return kit::intl::formatMoney(amount, "PLN", "en"); };
  // The separator tells the positions apart: the total has it after the amount, while each part
  // has it before.
  EXPECT_TRUE(cardShows("commerce-offer-priced", pln("120.5") + " · "));
  EXPECT_TRUE(cardShows("commerce-offer-priced", " · " + pln("80")));
  EXPECT_TRUE(cardShows("commerce-offer-priced", " · " + pln("20")));
  EXPECT_TRUE(cardShows("commerce-offer-priced", " · " + pln("-10.5")));
  // The modules price is zero and is left out, whereas the negative discount above is shown.
  EXPECT_FALSE(cardShows("commerce-offer-priced", " · " + pln("0")));
  EXPECT_TRUE(cardShows("commerce-order-readable", pln("12.5") + " · "));
  // A decimal comma is not accepted as a number, so 12,50 becomes a dash rather than a guessed
  // amount.
  EXPECT_TRUE(cardShows("commerce-order-comma", "— · "));
}

// Each write of the page (an order, a zero-charge acceptance, an order's checkout, a receipt resent): one
// press while idle sends one call; until it answers the button is off and another press sends nothing.
TEST(OrganizationCommercePage, EachWriteSendsOneCallWhileItIsUnanswered) {
  struct Case {
    const char* button;
    const char* operation;
    bool asksForTheInvoice;
    Json sent;
  };
  // Just the payment of an existing order needs the invoice answer before its call goes out;
  // createOrder is sent before that question is asked.
  const std::vector<Case> cases = {
      {"buy-offer-paid", "createOrder", false, Json("paid")},
      {"buy-offer-free", "acceptZeroOffer", false, Json("free")},
      {"pay-order-o-1", "checkout", true, Json("o-1")},
      {"order-receipt-o-1", "sendReceipt", false, Json("o-1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    PageWorld world;
    world.commerce->snapshot =
        Json{{"offers",
              Json::array({fakes::offerEntry("paid"), fakes::offerEntry("free", Json{{"amountMinor", 0}})})},
             {"orders", Json::array({fakes::orderRow("o-1", "pending_payment")})}};
    // Placed before the page opens, so the first call of the operation stays unanswered until held
    // is completed.
    kit::Completer<void> held = world.commerce->holdNext(c.operation);
    world.open();
    const kit::ui::Finder button = kit::ui::find::byKey(kit::ui::Key(c.button));
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        *world.tester, {.button = button,
                        .calls = [&] { return world.commerce->callsTo(c.operation).size(); },
                        .press =
                            [&] {
                              ASSERT_TRUE(world.tap(c.button));
                              if (c.asksForTheInvoice) ASSERT_TRUE(world.tap("commerce-invoice-skip"));
                            }}));
    const Json params = world.commerce->callsTo(c.operation).front().params;
    // Offer operations carry offerId and order operations carry orderId, so the check reads
    // whichever one is present.
    EXPECT_EQ(params.find("offerId") != nullptr ? params["offerId"] : params["orderId"], c.sent);
    held.complete();
    world.tester->pumpAndSettle();
    // Still one call after the answer: the press made while the button was off was dropped, not
    // queued.
    EXPECT_EQ(world.commerce->callsTo(c.operation).size(), 1u);
  }
}

// An id made of spaces counts as missing at three points: in an order row, in an offer, and in the
// reply to createOrder.
TEST(OrganizationCommercePage, ABlankIdFromTheBackendOrdersOrPaysNothing) {
  {
    SCOPED_TRACE("an order row without an id offers no payment and no receipt");
    PageWorld world;
    world.commerce->snapshot =
        Json{{"offers", Json::array()}, {"orders", Json::array({fakes::orderRow("  ", "pending_payment")})}};
    world.open();
    // The row stays visible and just its actions are disabled. The widget keys contain the raw id,
    // so the spaces here are significant.
    EXPECT_TRUE(world.has("commerce-order-  "));
    EXPECT_FALSE(world.enabled("pay-order-  "));
    EXPECT_FALSE(world.enabled("order-receipt-  "));
  }
  {
    SCOPED_TRACE("an offer without an id is not ordered");
    PageWorld world;
    world.commerce->snapshot =
        Json{{"offers", Json::array({fakes::offerEntry(" ")})}, {"orders", Json::array()}};
    world.open();
    // Unlike the order's buttons, this one can be pressed; the refusal comes at the press, with
    // the failure text and no call sent.
    ASSERT_TRUE(world.tap("buy-offer- "));
    EXPECT_TRUE(world.commerce->callsTo("createOrder").empty());
    EXPECT_TRUE(world.shows(kOperationFailed));
  }
  {
    SCOPED_TRACE("an order created without an id is not paid");
    PageWorld world;
    world.commerce->orderReply = Json{{"id", " "}, {"status", "pending_payment"}};
    world.open();
    ASSERT_TRUE(world.tap("buy-offer-paid"));
    // The order call has been answered by now, but without a usable id the flow stops before the
    // invoice question.
    EXPECT_FALSE(world.has("commerce-invoice-yes"));
    EXPECT_TRUE(world.commerce->callsTo("checkout").empty());
    EXPECT_TRUE(world.shows(kOperationFailed));
    EXPECT_TRUE(world.enabled("buy-offer-paid"));
  }
}

// One period is worded twice: month reads Monthly beside the price and Month as the access length.
// The value priceCycleYearly reads Yearly in both places, and an unknown value is printed as it
// came. The price has a no-break space after the currency, which a plain space would not match.
TEST(OrganizationCommercePage, AnOfferReadsItsBillingPeriodAsACadenceAndALength) {
  struct Case {
    const char* period;
    const char* price;
    const char* access;
  };
  for (const Case& c : std::vector<Case>{
           {"month", "PLN\u00a0100.00 · Monthly", "Access period: Starts when the order is created — Month"},
           {"year", "PLN\u00a0100.00 · Yearly", "Access period: Starts when the order is created — Year"},
           {"priceCycleYearly", "PLN\u00a0100.00 · Yearly",
            "Access period: Starts when the order is created — Yearly"},
           {"unknownCadence", "PLN\u00a0100.00 · unknownCadence",
            "Access period: Starts when the order is created — unknownCadence"}}) {
    SCOPED_TRACE(c.period);
    PageWorld world;
    world.commerce->snapshot =
        Json{{"offers", Json::array({fakes::offerEntry("paid", Json{{"billingPeriod", c.period}})})},
             {"orders", Json::array()}};
    world.open();
    EXPECT_TRUE(world.shows(c.price));
    EXPECT_TRUE(world.shows(c.access));
  }
}

// Cancelling has to reload just as confirming does: the prepared reply already names an offer,
// offer-9, before either answer is given.
TEST(OrganizationCommercePage, APreviewAnsweredEitherWayReloadsTheCommerceData) {
  for (const char* answer : {"preview-cancel", "preview-confirm"}) {
    SCOPED_TRACE(answer);
    PageWorld world;
    world.commerce->snapshot = Json{
        {"catalog",
         Json{{"products",
               Json::array({Json{
                   {"priceVersionId", "pv-1"},
                   {"presetVersionId", "ps-1"},
                   {"moduleKeys", Json::array()},
                   {"requiredModules", Json::array()},
                   {"definition",
                    Json{{"kind", "preset_variant"},
                         {"visibility", "public"},
                         {"names", Json{{"en", "Start"}}},
                         {"prices", Json::array({Json{{"currency", "PLN"}, {"amountMinor", 1000}}})}}}}})},
              {"licensedModuleKeys", Json::array()},
              {"organizationId", fakes::kOrg},
              {"renewalRevision", 1},
              {"currentSnapshotId", "snap-1"}}},
        {"offers", Json::array()},
        {"orders", Json::array()}};
    world.commerce->preparedReply =
        Json{{"offerId", "offer-9"},
             {"offerRevision", 2},
             {"calculation", Json{{"currency", "PLN"}, {"amountMinor", 1000}, {"currencyExponent", 2}}}};
    world.open();
    const std::size_t loads = world.commerce->callsTo("load").size();
    ASSERT_TRUE(world.tap("catalog-preview-pv-1"));
    ASSERT_TRUE(world.tap(answer));
    // Asks for at least one more load and does not fix the number.
    EXPECT_GT(world.commerce->callsTo("load").size(), loads);
  }
}

// Both products are public and share the preset ps-1, so neither of those can tell them apart. The
// published list pairs ps-1 with pv-1 alone, which leaves pv-2 out. The offer made to the
// organization is hidden in this mode too.
TEST(OrganizationCommercePage, BuildSystemModeListsOnlyPublicPairs) {
  PageWorld world;
  const auto product = [](const char* price, const char* preset) {
    return Json{
        {"priceVersionId", price},
        {"presetVersionId", preset},
        {"presetName", "Serwis"},
        {"moduleKeys", Json::array()},
        {"requiredModules", Json::array()},
        {"definition", Json{{"kind", "preset_variant"},
                            {"visibility", "public"},
                            {"names", Json{{"en", std::string("Product ") + price}}},
                            {"prices", Json::array({Json{{"currency", "PLN"}, {"amountMinor", 1000}}})}}}};
  };
  world.commerce->snapshot =
      Json{{"catalog", Json{{"products", Json::array({product("pv-1", "ps-1"), product("pv-2", "ps-1")})},
                            {"licensedModuleKeys", Json::array()}}},
           {"offers", Json::array({fakes::offerEntry("paid")})}};
  const PublicOfferPairs pairs = publicOfferSelections(Json::parse(
      R"({"schemaVersion":1,"presets":[{"presetVersionId":"ps-1","offers":[{"priceVersionId":"pv-1"}]}]})"));
  // Added before open() starts the page, so that the page reads this list of pairs from its first
  // build.
  world.extra.push_back(publicOfferVersionsProvider.overrideWith(
      [pairs](kit::Ref&) { return kit::Future<PublicOfferPairs>::ready(pairs); }));
  world.open(OrganizationCommercePageOptions{.buildSystemMode = true});
  EXPECT_TRUE(world.has("catalog-price:pv-1"));
  EXPECT_FALSE(world.has("catalog-price:pv-2"));
  EXPECT_FALSE(world.has("commerce-offer-paid"));
  EXPECT_TRUE(world.shows("Build your system"));
}

}  // namespace
}  // namespace talvaris::commerce
