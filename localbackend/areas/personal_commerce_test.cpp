// The personal commerce area on the wire: who may read and write what, and the purchase, checkout,
// renewal cancellation, history and request flows through the personal tools adapter the app uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/commerce_commands.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/modules/personal_commerce/data/personal_commerce_readers.h"
#include "src/modules/personal_commerce/logic/personal_commerce_rules.h"
#include "src/testing/test_world.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Ids of seeded demo rows. The tests use the paid order as one the owner can read but no longer
// check out, and the created order as one still open to checkout.
constexpr const char* kPaidOrder = "9d200000-0000-4000-8000-000000000001";
constexpr const char* kCreatedOrder = "9d200000-0000-4000-8000-000000000003";
constexpr const char* kActiveContract = "9d300000-0000-4000-8000-000000000001";
// Costs 1900 in minor units of PLN, so a 10 % code takes 190 off it; the discount expectations
// below rest on this price.
constexpr const char* kUnitsSku = "9d100000-0000-4000-8000-000000000001";
// Sent as the request id of writes. Repeating a write under the same id is expected to return the
// first result, so a test that wants a second, separate write has to pass another id.
constexpr const char* kRequest = "c1111111-1111-4111-8111-111111111111";

// Parameters of the calls that name one order by its subject; "personal_tool" is the subject the
// personal calls accept, while "organization" is refused with 22023 in the table below.
Json orderParams(const char* order) {
  return Json{{"subject_input", "personal_tool"}, {"order_id_input", order}};
}

// The paid order's invoice request naming `party` as the buyer.
Json invoiceRequest(const char* party) {
  // Revision 2 is the one the seeded invoice request stands at, as the invoice context read
  // further down confirms. With a matching revision, the party is the only thing that differs
  // between the four invoice rows.
  return Json{{"subject_input", "personal_tool"},
              {"order_id_input", kPaidOrder},
              {"buyer_input", Json{{"kind", "person"}, {"name", "Anna Nowak"}, {"email", "a@b.pl"}}},
              {"expected_revision_input", 2},
              {"party_id_input", party},
              {"party_revision_input", 1},
              {"request_id_input", kRequest}};
}

// Checks access at the level of single calls, without the adapter. Most refusals come in pairs
// with a row where the rightful caller succeeds with the same parameters, so a refusal can be put
// down to the caller and not to a malformed call.
TEST(PersonalCommerceArea, WhoMayReadAndWriteWhat) {
  // Shared by the guest and the member row, so who is calling is the only difference between
  // PGRST301 and success.
  const Json preview{{"sku_version_id_input", kUnitsSku},
                     {"currency_input", "PLN"},
                     {"quantity_input", 1},
                     {"provider_mode_input", "test"},
                     {"discount_code_input", nullptr}};
  // Each row gives the case name, the caller, the call, its parameters and the expected answer,
  // where "none" means success. The trailing true marks the stripe- calls, whose refusals are
  // expected as an http status instead of a database code. For these, a stranger gets 403, while
  // the owner gets 409 when the order's state or the revision does not fit: the contract stands at
  // revision 3, so 2 is stale.
  expectCalls({
      {"a guest reads no catalogue", "anonymous", "get_personal_tool_catalog", Json::object(), "PGRST301"},
      {"a person reads the catalogue", "member", "get_personal_tool_catalog", Json::object(), "none"},
      {"a guest has no wallet", "anonymous", "get_my_tool_wallet", Json::object(), "PGRST301"},
      {"a guest has no orders", "anonymous", "get_my_personal_tool_orders", Json::object(), "PGRST301"},
      {"a guest previews nothing", "anonymous", "preview_my_personal_tool_order", preview, "PGRST301"},
      {"a person previews", "member", "preview_my_personal_tool_order", preview, "none"},
      {"the owner reads their receipt", "owner", "get_my_personal_tool_order",
       Json{{"order_id_input", kPaidOrder}}, "none"},
      {"another person reads no receipt", "member", "get_my_personal_tool_order",
       Json{{"order_id_input", kPaidOrder}}, "42501"},
      {"another person reads no invoice context", "member", "get_my_order_invoice_context",
       orderParams(kPaidOrder), "42501"},
      {"the invoice context is personal only", "owner", "get_my_order_invoice_context",
       Json{{"subject_input", "organization"}, {"order_id_input", kPaidOrder}}, "22023"},
      {"another person asks no support", "member", "request_my_order_support",
       Json{{"subject_input", "personal_tool"},
            {"order_id_input", kPaidOrder},
            {"expected_revision_input", 3},
            {"reason_input", "payment"},
            {"note_input", "Pomocy z płatnością"},
            {"request_id_input", kRequest}},
       "42501"},
      {"an invoice for the own account party", "owner", "request_my_order_invoice",
       invoiceRequest("3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c10"), "none"},
      {"an invoice for another person's account party", "owner", "request_my_order_invoice",
       invoiceRequest("3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11"), "42501"},
      {"an invoice for a party an organization keeps", "owner", "request_my_order_invoice",
       invoiceRequest("3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c12"), "42501"},
      {"an invoice for an unknown party", "owner", "request_my_order_invoice",
       invoiceRequest("3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6cff"), "42501"},
      {"a guest has no history", "anonymous", "get_my_tool_results", Json{{"before_id_input", nullptr}},
       "PGRST301"},
      {"another person checks out nothing", "member", "stripe-checkout", Json{{"orderId", kCreatedOrder}},
       "http 403", true},
      {"a paid order is not checked out again", "owner", "stripe-checkout", Json{{"orderId", kPaidOrder}},
       "http 409", true},
      {"the owner checks out a created order", "owner", "stripe-checkout", Json{{"orderId", kCreatedOrder}},
       "none", true},
      {"another person cancels no renewal", "member", "stripe-subscription-action",
       Json{{"contractId", kActiveContract}, {"expectedRevision", 3}, {"requestId", kRequest}}, "http 403",
       true},
      {"a stale revision is refused", "owner", "stripe-subscription-action",
       Json{{"contractId", kActiveContract}, {"expectedRevision", 2}, {"requestId", kRequest}}, "http 409",
       true},
  });
}

// A whole local backend with the personal tools adapter on top, signed in as the demo owner. Tests
// that change orders, code uses or revisions build their own world, so nothing carries over
// between them or between the cases of a loop.
struct PersonalCommerceWorld : talvaris::testing::TestWorld {
  PersonalCommerceWorld() {
    // Every area is seeded and installed, not only commerce, so the owner's history also holds
    // results that other areas add.
    for (LocalArea& area : localAreas()) {
      area.seed(*backend);
      area.install(*backend);
    }
    // The adapter is handed the same session object the tests keep, so a later signIn on that
    // session is how a test changes the person the adapter works for.
    adapter = TalvarisPersonalToolsAdapter::create(client, session, {});
    // There are two sign-ins to keep in step: the client's with the backend and the session port's
    // with the adapter. Both have to name the same person; a test that switches person repeats
    // both.
    signInAs(*backend, *client, loop, "owner");
    session->signIn(demo::kOwnerId, 1);
  }
  // Runs the loop until nothing is pending and hands back the value. A failed call is reported
  // with its tool failure code before value() is reached, so the test log names the cause.
  template <typename T>
  T settled(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.isReady());
    if (future.hasError()) ADD_FAILURE() << personalToolFailureCode(future.error());
    return future.value();
  }
  // The counterpart of settled for calls that may be refused: it gives the failure code as text,
  // or "none" when the call succeeded. It also accepts a future that has already settled, since
  // running an idle loop changes nothing.
  template <typename T>
  std::string failureOf(kit::Future<T> future) {
    loop.runUntilIdle();
    return toolFailureOf(future);
  }
  // Initialized before the constructor body runs, so it exists when the adapter is created there;
  // the adapter pointer stays null until then.
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
};

// Follows one order through its life: preview, refused previews, refused creation, creation, the
// same creation again, checkout and receipt. The steps depend on each other, as creation needs the
// preview's hash and checkout needs the order's id.
TEST(PersonalCommerceArea, APurchaseIsPricedOrderedOnceAndHandedToCheckout) {
  PersonalCommerceWorld world;
  const Json catalog = world.settled(world.adapter->catalog());
  EXPECT_EQ(catalog["providerMode"], Json("test"));
  EXPECT_EQ(catalog["skus"].elements().size(), 4u);

  // One request is reused for the whole test, with single fields changed and put back. A preview
  // needs neither a request id nor a calculation hash; both are filled in before the order is
  // created.
  PersonalOrderRequest ask{.skuVersionId = PersonalSkuVersionId::require(kUnitsSku),
                           .currency = "PLN",
                           .providerMode = "test",
                           .discountCode = "WIOSNA10"};
  // With 10 % off, 1900 gives a discount of 190 and leaves 1710 to pay. The created order has to
  // carry the same 1710 in its terms.
  const Json preview = world.settled(world.adapter->previewOrder(ask));
  EXPECT_EQ(preview["grossAmountMinor"], Json(1900));
  EXPECT_EQ(preview["discountAmountMinor"], Json(190));
  EXPECT_EQ(preview["amountMinor"], Json(1710));
  EXPECT_TRUE(preview["discountSnapshot"].isObject());

  // Two different refusals for a code: "invalid" for NIEMA and "unavailable" for WYGASL.
  ask.discountCode = "NIEMA";
  EXPECT_EQ(world.failureOf(world.adapter->previewOrder(ask)), "tool.discount.invalid");
  ask.discountCode = "WYGASL";
  EXPECT_EQ(world.failureOf(world.adapter->previewOrder(ask)), "tool.discount.unavailable");
  // The working code is put back first, so the currency is the only reason left for the next
  // refusal.
  ask.discountCode = "WIOSNA10";
  ask.currency = "USD";
  EXPECT_EQ(world.failureOf(world.adapter->previewOrder(ask)), "tool.currency.unavailable");
  ask.currency = "PLN";

  // An order is accepted only with the hash of the calculation the person was shown. A hash other
  // than the preview's is refused as "tool.discount.changed", and the refused attempt does not use
  // up the request id, because the next creation succeeds under the same one.
  ask.requestId = kRequest;
  ask.expectedCalculationHash = std::string(64, '0');
  EXPECT_EQ(world.failureOf(world.adapter->createOrder(ask)), "tool.discount.changed");
  ask.expectedCalculationHash = std::string(preview["calculationHash"].asString());
  // Sent twice unchanged: the second call answers with the first order's id instead of placing
  // another order.
  const Json order = world.settled(world.adapter->createOrder(ask));
  const Json again = world.settled(world.adapter->createOrder(ask));
  EXPECT_EQ(order["orderId"], again["orderId"]);
  EXPECT_EQ(order["status"], Json("created"));
  EXPECT_EQ(order["terms"]["amountMinor"], Json(1710));

  // Opening checkout also moves the order on, from "created" to "checkout_open", which the receipt
  // read afterwards shows.
  const std::string address =
      world.settled(world.adapter->checkout(PersonalOrderId::require(order["orderId"].asString())));
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the address may vary.
  EXPECT_EQ(address.rfind("https://checkout.stripe.com/", 0), 0u);
  const Json receipt =
      world.settled(world.adapter->orderReceipt(PersonalOrderId::require(order["orderId"].asString())));
  EXPECT_EQ(receipt["status"], Json("checkout_open"));
}

// The credit pack costs 4900 in minor units, as 10 % off it is 490. The same id also serves as its
// family id in the scope cases.
constexpr const char* kPackSku = "9d100000-0000-4000-8000-000000000002";

// An operator's 10 % code with the definition's `changes` (scope, limits), replacing the demo codes.
void keepOneCode(kit::backend::testing::FakeBackend& backend, Json changes, std::int64_t redeemed = 0,
                 std::int64_t reserved = 0) {
  // Starts from a complete active definition in which 1000 with "percent" stands for 10 %, then
  // lays the members of `changes` over it. A member with an existing key replaces the default, a
  // new key is added, and an empty object leaves the definition as it is.
  kit::JsonObjectBuilder definition(
      discountDefinition("Test -10%", "percent", Json(1000), Json(nullptr), "active"));
  for (const kit::JsonMember& change : changes.members()) definition.set(change.key, change.value);
  // Must run after the world is built, because seeding fills this table with the demo codes. The
  // use counters sit on the row beside the definition, while the limits they are held against sit
  // inside it.
  backend.setTable("commerce_discounts",
                   Json::array({Json{{"discountId", "c1000000-0000-4000-8000-000000000099"},
                                     {"revision", 1},
                                     {"code", "TEST10"},
                                     {"status", "active"},
                                     {"redeemedUses", redeemed},
                                     {"reservedUses", reserved},
                                     {"definition", definition.build()}}}),
                   {"discountId"});
}

// Leaves the calculation hash unset, which is enough for a preview; to create an order the caller
// must first copy the hash from its preview.
PersonalOrderRequest codeAsk(const char* sku, const char* requestId = kRequest) {
  return PersonalOrderRequest{.skuVersionId = PersonalSkuVersionId::require(sku),
                              .currency = "PLN",
                              .providerMode = "test",
                              .discountCode = "TEST10",
                              .requestId = requestId};
}

// An operator's code discounts only the products it covers: every one, a tool's units by the tool's key (a
// credit pack, for every tool, not), or the offers of its families.
TEST(PersonalCommerceArea, AnOperatorsCodeDiscountsOnlyWhatItCovers) {
  const Json selected = Json("selected");
  struct Case {
    const char* name;
    Json scope;
    const char* sku;
    const char* answer;  // the preview's discount, or its failure
  };
  // A covered product yields the discount, 10 % of 4900 or of 1900. A product outside the scope is
  // refused as "tool.discount.unsupported", not priced with a discount of zero. The tool key and
  // the family id are each tried on a product they cover and on one they do not.
  const Case cases[] = {
      {"every product", Json{{"scopeKind", "all"}}, kPackSku, "490"},
      {"the tool's units", Json{{"scopeKind", selected}, {"toolKeys", Json::array({"demo_text_report"})}},
       kUnitsSku, "190"},
      {"the tool's code on the credit pack",
       Json{{"scopeKind", selected}, {"toolKeys", Json::array({"demo_text_report"})}}, kPackSku,
       "tool.discount.unsupported"},
      {"another tool's code", Json{{"scopeKind", selected}, {"toolKeys", Json::array({"sheet_metal"})}},
       kUnitsSku, "tool.discount.unsupported"},
      {"the credit pack's family",
       Json{{"scopeKind", selected}, {"personalSkuFamilyIds", Json::array({kPackSku})}}, kPackSku, "490"},
      {"another family", Json{{"scopeKind", selected}, {"personalSkuFamilyIds", Json::array({kPackSku})}},
       kUnitsSku, "tool.discount.unsupported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, since the code table is replaced each time.
    PersonalCommerceWorld world;
    keepOneCode(*world.backend, c.scope);
    kit::Future<Json> preview = world.adapter->previewOrder(codeAsk(c.sku));
    world.loop.runUntilIdle();
    // Brings both outcomes into one string, so a single comparison covers a discount amount and a
    // failure code alike.
    const std::string answer = preview.hasValue()
                                   ? std::to_string(preview.value()["discountAmountMinor"].asInt())
                                   : world.failureOf(preview);
    EXPECT_EQ(answer, c.answer);
  }
}

// An operator's code prices only as many orders as it has uses left, in all (redeemed and reserved
// counted) and per person; an order priced with it holds one of them.
TEST(PersonalCommerceArea, AnOperatorsCodeKeepsItsUseLimits) {
  struct Case {
    const char* name;
    Json limits;
    std::int64_t redeemed;
    std::int64_t reserved;
    const char* first;   // the first order's answer
    const char* second;  // a second order's, by the same person
    const char* other;   // another person's then
  };
  // In the second row 1 redeemed and 1 reserved use leave one of 3, so the first order takes the
  // last use and the next two are refused. A limit per person stops only the same person, so the
  // other one still gets an order. Without limits, 42 counted uses block nothing.
  const Case cases[] = {
      {"one use", Json{{"maxUses", 1}}, 0, 0, "none", "tool.discount.unavailable",
       "tool.discount.unavailable"},
      {"uses redeemed and reserved", Json{{"maxUses", 3}}, 1, 1, "none", "tool.discount.unavailable",
       "tool.discount.unavailable"},
      {"one use per person", Json{{"maxUsesPerPerson", 1}}, 0, 0, "none", "tool.discount.unavailable",
       "none"},
      {"no limits", Json::object(), 40, 2, "none", "none", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PersonalCommerceWorld world;
    keepOneCode(*world.backend, c.limits, c.redeemed, c.reserved);
    // Kept outside the lambda and captured by reference, so the replay below can send exactly the
    // request that was last placed, hash included.
    PersonalOrderRequest placed = codeAsk(kUnitsSku);
    // Previews and then creates. A refusal at the preview is returned at once, as there is no hash
    // to create an order with; otherwise the answer is that of the creation.
    const auto order = [&world, &placed](const char* requestId) {
      // Built anew for each order, so no hash from an earlier one lingers.
      placed = codeAsk(kUnitsSku, requestId);
      kit::Future<Json> preview = world.adapter->previewOrder(placed);
      world.loop.runUntilIdle();
      if (!preview.hasValue()) return world.failureOf(preview);
      placed.expectedCalculationHash = std::string(preview.value()["calculationHash"].asString());
      return world.failureOf(world.adapter->createOrder(placed));
    };
    EXPECT_EQ(order(kRequest), c.first);
    // The same order again is answered as before and holds no second use.
    EXPECT_EQ(world.failureOf(world.adapter->createOrder(placed)), c.first);
    // A new request id makes this a second order by the same person, not a replay of the first.
    EXPECT_EQ(order("c2222222-2222-4222-8222-222222222222"), c.second);
    // Both sign-ins move to the member, so the next order counts as another person's, while the
    // uses already held by the owner's orders stay in place.
    signInAs(*world.backend, *world.client, world.loop, "member");
    world.session->signIn(demo::kMemberId, 2);
    EXPECT_EQ(order("c3333333-3333-4333-8333-333333333333"), c.other);
  }
}

// Checks that the seeded data gives the app something to show in each state, and that reading,
// paging, counting and downloading the history agree with each other.
TEST(PersonalCommerceArea, TheDemoPersonHasCreditsOrdersInEveryStatusAndHistory) {
  PersonalCommerceWorld world;
  const Json wallet = world.settled(world.adapter->wallet());
  EXPECT_EQ(wallet["assets"].elements()[0]["available"], Json(240));
  EXPECT_FALSE(wallet["ledger"].elements().empty());
  // A set, so several orders may share a status; what matters below is that each listed status
  // occurs at least once.
  std::set<std::string> statuses;
  for (const Json& o : world.settled(world.adapter->orders()))
    statuses.insert(std::string(o["status"].asString()));
  for (const char* status : {"created", "pending", "checkout_open", "processing", "awaiting_paid_invoice",
                             "paid", "failed", "expired", "refunded", "review_required", "canceled"}) {
    EXPECT_EQ(statuses.count(status), 1u) << status;
  }
  const auto history = world.settled(world.adapter->history());
  // The two text reports among the demo person's results (the project parts area adds drawing and sheet
  // metal results of theirs).
  const auto reports = std::count_if(history.begin(), history.end(), [](const Json& h) {
    return std::string_view(h["toolKey"].asString()).starts_with("demo_text");
  });
  EXPECT_EQ(reports, 2);
  // Has to stop the test here, because back() and history[0] below are undefined on an empty list.
  ASSERT_FALSE(history.empty());
  // Asking for what comes before the last entry gives nothing. This shows that the first page
  // already held the whole history, and that the entry used as cursor is not returned again.
  EXPECT_EQ(
      world.settled(world.adapter->history(ToolResultId::require(history.back()["resultId"].asString())))
          .size(),
      0u);
  // Comparing the quota's record count with the length of the page works only because that page is
  // the complete history, as just checked.
  EXPECT_EQ(world.settled(world.adapter->historyQuota())["records"],
            Json(static_cast<std::int64_t>(history.size())));
  const ToolExportFile file = world.settled(
      world.adapter->download(toolResultId(history[0]["resultId"].asString()), toolArtifactId("report")));
  EXPECT_EQ(file.safeFileName(), "raport-tekstu.json");
}

// Covers three kinds of request that carry a revision: cancelling a renewal, asking for support
// and asking for an invoice.
TEST(PersonalCommerceArea, RenewalCancellationAndRequestsKeepTheirRevisions) {
  PersonalCommerceWorld world;
  // The contract is at revision 3, and this call raises it to 4.
  EXPECT_EQ(world.failureOf(
                world.adapter->cancelRenewal(PersonalContractId::require(kActiveContract), 3, kRequest)),
            "none");
  // Revision 3 is stale by now, yet the call succeeds because the request id is the same: a replay
  // is answered as before and not refused for its revision. The revision of 4 read below shows
  // that it changed nothing a second time.
  EXPECT_EQ(world.failureOf(
                world.adapter->cancelRenewal(PersonalContractId::require(kActiveContract), 3, kRequest)),
            "none");  // replayed
  for (const Json& c : world.settled(world.adapter->subscriptions())) {
    if (c["contractId"] == Json(kActiveContract)) {
      EXPECT_EQ(c["revision"], Json(4));
      EXPECT_EQ(c["providerState"]["cancelAtPeriodEnd"], Json(true));
    }
  }
  // This order already has a support request, at revision 3. The paid order has none, which comes
  // back as an empty optional and not as a failure.
  const std::optional<Json> support = world.settled(
      world.adapter->supportContext(PersonalOrderId::require("9d200000-0000-4000-8000-000000000007")));
  ASSERT_TRUE(support.has_value());
  EXPECT_EQ((*support)["revision"], Json(3));
  EXPECT_FALSE(
      world.settled(world.adapter->supportContext(PersonalOrderId::require(kPaidOrder))).has_value());

  // The seeded invoice request is at revision 2, the value both attempts below send as the
  // expected one.
  const Json context = world.settled(world.adapter->invoiceContext(PersonalOrderId::require(kPaidOrder)));
  EXPECT_EQ(context["request"]["revision"], Json(2));
  Json buyer{{"kind", "organization"}, {"name", "Serwis"},    {"taxNumber", ""},
             {"countryCode", "PL"},    {"line1", "Prosta 1"}, {"line2", ""},
             {"postalCode", "00-001"}, {"city", "Warszawa"},  {"email", "a@b.pl"},
             {"contactName", ""},      {"note", ""}};
  Json params{{"buyer_input", buyer},
              {"expected_revision_input", 2},
              {"party_id_input", nullptr},
              {"party_revision_input", 4},
              {"request_id_input", kRequest}};
  // Handled by hand instead of through failureOf, because the message of the backend error itself
  // is checked here.
  kit::Future<Json> refused = world.adapter->requestInvoice(PersonalOrderId::require(kPaidOrder), params);
  world.loop.runUntilIdle();
  // Rethrowing needs an actual exception, so the test stops here if the request was accepted.
  ASSERT_TRUE(refused.hasError());
  // Only a BackendError is caught; an error of another type leaves the block and fails the test.
  try {
    std::rethrow_exception(refused.error());
  } catch (const kit::backend::BackendError& e) {
    EXPECT_EQ(e.message(), "invoice.tax_number_required");
  }
  // The tax number is the only buyer field that changes between the refused and the accepted
  // attempt.
  buyer = kit::JsonObjectBuilder(buyer).set("taxNumber", "5260001246").build();
  // The corrected buyer has to be set in the parameters again, since they were built with the
  // earlier one. The request id is new because the content differs, while the expected revision
  // stays at 2: the refused attempt did not raise it.
  params = kit::JsonObjectBuilder(params)
               .set("buyer_input", buyer)
               .set("request_id_input", "c2222222-2222-4222-8222-222222222222")
               .build();
  world.settled(world.adapter->requestInvoice(PersonalOrderId::require(kPaidOrder), params));
  // The accepted request raises the revision by exactly one, from 2 to 3.
  EXPECT_EQ(world.settled(
                world.adapter->invoiceContext(PersonalOrderId::require(kPaidOrder)))["request"]["revision"],
            Json(3));
}

// Feeds the backend's real replies to the check the panel applies to them, so a seeded row of a
// shape the panel would reject fails here.
TEST(PersonalCommerceArea, EverySectionOfTheDemoPersonPassesThePanelsReplyCheck) {
  PersonalCommerceWorld world;
  // All slots are filled before the first check, because each check receives the whole set and not
  // just its own section's reply.
  personal_commerce::PersonalCommerceSlots slots;
  slots.catalog = world.settled(world.adapter->catalog());
  slots.wallet = world.settled(world.adapter->wallet());
  slots.orders = world.settled(world.adapter->orders());
  slots.subscriptions = world.settled(world.adapter->subscriptions());
  slots.history = world.settled(world.adapter->history());
  slots.quota = world.settled(world.adapter->historyQuota());
  // Goes through the module's own list of sections, so a section added there is checked here too;
  // the trace names the one that fails.
  for (personal_commerce::PersonalToolCommerceSection section :
       personal_commerce::kPersonalCommerceSections) {
    SCOPED_TRACE(personal_commerce::sectionName(section));
    EXPECT_NO_THROW(personal_commerce::checkSectionReply(section, slots, std::nullopt));
  }
  // The offers section has offers paid with money, the credits section a credit pack.
  EXPECT_FALSE(personal_commerce::personalPurchaseOffers(slots.catalog["skus"], {.moneyOnly = true}).empty());
  EXPECT_FALSE(
      personal_commerce::personalPurchaseOffers(slots.catalog["skus"], {.creditPacks = true}).empty());
}

}  // namespace
}  // namespace talvaris::localbackend
