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

constexpr const char* kPaidOrder = "9d200000-0000-4000-8000-000000000001";
constexpr const char* kCreatedOrder = "9d200000-0000-4000-8000-000000000003";
constexpr const char* kActiveContract = "9d300000-0000-4000-8000-000000000001";
constexpr const char* kUnitsSku = "9d100000-0000-4000-8000-000000000001";
constexpr const char* kRequest = "c1111111-1111-4111-8111-111111111111";

Json orderParams(const char* order) {
  return Json{{"subject_input", "personal_tool"}, {"order_id_input", order}};
}

// The paid order's invoice request naming `party` as the buyer.
Json invoiceRequest(const char* party) {
  return Json{{"subject_input", "personal_tool"},
              {"order_id_input", kPaidOrder},
              {"buyer_input", Json{{"kind", "person"}, {"name", "Anna Nowak"}, {"email", "a@b.pl"}}},
              {"expected_revision_input", 2},
              {"party_id_input", party},
              {"party_revision_input", 1},
              {"request_id_input", kRequest}};
}

TEST(PersonalCommerceArea, WhoMayReadAndWriteWhat) {
  const Json preview{{"sku_version_id_input", kUnitsSku},
                     {"currency_input", "PLN"},
                     {"quantity_input", 1},
                     {"provider_mode_input", "test"},
                     {"discount_code_input", nullptr}};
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

struct PersonalCommerceWorld : talvaris::testing::TestWorld {
  PersonalCommerceWorld() {
    for (LocalArea& area : localAreas()) {
      area.seed(*backend);
      area.install(*backend);
    }
    adapter = TalvarisPersonalToolsAdapter::create(client, session, {});
    signInAs(*backend, *client, loop, "owner");
    session->signIn(demo::kOwnerId, 1);
  }
  template <typename T>
  T settled(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.isReady());
    if (future.hasError()) ADD_FAILURE() << personalToolFailureCode(future.error());
    return future.value();
  }
  template <typename T>
  std::string failureOf(kit::Future<T> future) {
    loop.runUntilIdle();
    return toolFailureOf(future);
  }
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
};

TEST(PersonalCommerceArea, APurchaseIsPricedOrderedOnceAndHandedToCheckout) {
  PersonalCommerceWorld world;
  const Json catalog = world.settled(world.adapter->catalog());
  EXPECT_EQ(catalog["providerMode"], Json("test"));
  EXPECT_EQ(catalog["skus"].elements().size(), 4u);

  PersonalOrderRequest ask{.skuVersionId = PersonalSkuVersionId::require(kUnitsSku),
                           .currency = "PLN",
                           .providerMode = "test",
                           .discountCode = "WIOSNA10"};
  const Json preview = world.settled(world.adapter->previewOrder(ask));
  EXPECT_EQ(preview["grossAmountMinor"], Json(1900));
  EXPECT_EQ(preview["discountAmountMinor"], Json(190));
  EXPECT_EQ(preview["amountMinor"], Json(1710));
  EXPECT_TRUE(preview["discountSnapshot"].isObject());

  ask.discountCode = "NIEMA";
  EXPECT_EQ(world.failureOf(world.adapter->previewOrder(ask)), "tool.discount.invalid");
  ask.discountCode = "WYGASL";
  EXPECT_EQ(world.failureOf(world.adapter->previewOrder(ask)), "tool.discount.unavailable");
  ask.discountCode = "WIOSNA10";
  ask.currency = "USD";
  EXPECT_EQ(world.failureOf(world.adapter->previewOrder(ask)), "tool.currency.unavailable");
  ask.currency = "PLN";

  ask.requestId = kRequest;
  ask.expectedCalculationHash = std::string(64, '0');
  EXPECT_EQ(world.failureOf(world.adapter->createOrder(ask)), "tool.discount.changed");
  ask.expectedCalculationHash = std::string(preview["calculationHash"].asString());
  const Json order = world.settled(world.adapter->createOrder(ask));
  const Json again = world.settled(world.adapter->createOrder(ask));
  EXPECT_EQ(order["orderId"], again["orderId"]);
  EXPECT_EQ(order["status"], Json("created"));
  EXPECT_EQ(order["terms"]["amountMinor"], Json(1710));

  const std::string address =
      world.settled(world.adapter->checkout(PersonalOrderId::require(order["orderId"].asString())));
  EXPECT_EQ(address.rfind("https://checkout.stripe.com/", 0), 0u);
  const Json receipt =
      world.settled(world.adapter->orderReceipt(PersonalOrderId::require(order["orderId"].asString())));
  EXPECT_EQ(receipt["status"], Json("checkout_open"));
}

TEST(PersonalCommerceArea, TheDemoPersonHasCreditsOrdersInEveryStatusAndHistory) {
  PersonalCommerceWorld world;
  const Json wallet = world.settled(world.adapter->wallet());
  EXPECT_EQ(wallet["assets"].elements()[0]["available"], Json(240));
  EXPECT_FALSE(wallet["ledger"].elements().empty());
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
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(
      world.settled(world.adapter->history(ToolResultId::require(history.back()["resultId"].asString())))
          .size(),
      0u);
  EXPECT_EQ(world.settled(world.adapter->historyQuota())["records"],
            Json(static_cast<std::int64_t>(history.size())));
  const ToolExportFile file = world.settled(
      world.adapter->download(toolResultId(history[0]["resultId"].asString()), toolArtifactId("report")));
  EXPECT_EQ(file.safeFileName(), "raport-tekstu.json");
}

TEST(PersonalCommerceArea, RenewalCancellationAndRequestsKeepTheirRevisions) {
  PersonalCommerceWorld world;
  EXPECT_EQ(world.failureOf(
                world.adapter->cancelRenewal(PersonalContractId::require(kActiveContract), 3, kRequest)),
            "none");
  EXPECT_EQ(world.failureOf(
                world.adapter->cancelRenewal(PersonalContractId::require(kActiveContract), 3, kRequest)),
            "none");  // replayed
  for (const Json& c : world.settled(world.adapter->subscriptions())) {
    if (c["contractId"] == Json(kActiveContract)) {
      EXPECT_EQ(c["revision"], Json(4));
      EXPECT_EQ(c["providerState"]["cancelAtPeriodEnd"], Json(true));
    }
  }
  const std::optional<Json> support = world.settled(
      world.adapter->supportContext(PersonalOrderId::require("9d200000-0000-4000-8000-000000000007")));
  ASSERT_TRUE(support.has_value());
  EXPECT_EQ((*support)["revision"], Json(3));
  EXPECT_FALSE(
      world.settled(world.adapter->supportContext(PersonalOrderId::require(kPaidOrder))).has_value());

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
  kit::Future<Json> refused = world.adapter->requestInvoice(PersonalOrderId::require(kPaidOrder), params);
  world.loop.runUntilIdle();
  ASSERT_TRUE(refused.hasError());
  try {
    std::rethrow_exception(refused.error());
  } catch (const kit::backend::BackendError& e) {
    EXPECT_EQ(e.message(), "invoice.tax_number_required");
  }
  buyer = kit::JsonObjectBuilder(buyer).set("taxNumber", "5260001246").build();
  params = kit::JsonObjectBuilder(params)
               .set("buyer_input", buyer)
               .set("request_id_input", "c2222222-2222-4222-8222-222222222222")
               .build();
  world.settled(world.adapter->requestInvoice(PersonalOrderId::require(kPaidOrder), params));
  EXPECT_EQ(world.settled(
                world.adapter->invoiceContext(PersonalOrderId::require(kPaidOrder)))["request"]["revision"],
            Json(3));
}

TEST(PersonalCommerceArea, EverySectionOfTheDemoPersonPassesThePanelsReplyCheck) {
  PersonalCommerceWorld world;
  personal_commerce::PersonalCommerceSlots slots;
  slots.catalog = world.settled(world.adapter->catalog());
  slots.wallet = world.settled(world.adapter->wallet());
  slots.orders = world.settled(world.adapter->orders());
  slots.subscriptions = world.settled(world.adapter->subscriptions());
  slots.history = world.settled(world.adapter->history());
  slots.quota = world.settled(world.adapter->historyQuota());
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
