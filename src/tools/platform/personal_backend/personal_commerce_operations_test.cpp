// The adapter's commerce operations against the fake backend: what each sends, the checks on replies,
// the refusal codes of previews and orders, and the fault matrix over every operation.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;
using talvaris::testing::settledFailure;
using talvaris::testing::settledValue;

// Drives the adapter through a fake backend and a hand-controlled session, then checks both the
// body that was sent and the value or failure that came back. The fixture signs the same user in
// on both sides, and each test registers handlers for the functions and RPCs it needs.
// Table-driven cases cover checkout addresses, cancellation states and refusal codes. The last
// test runs a shared set of faults over the operations and states which ones are translated and
// which pass through unchanged.
constexpr const char* kBuyer = "2b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
constexpr const char* kBuyerEmail = "kupiec@example.com";
constexpr const char* kBuyerPassword = "correct-horse-9";
constexpr const char* kOrder = "b1111111-1111-4111-8111-111111111111";
// Carries the same text as kOrder, so a sent body can be compared with the plain constant.
const PersonalOrderId kOrderId = PersonalOrderId::require(kOrder);

// Function handlers answer with an HTTP response, while RPC handlers return the JSON itself; this
// closes that gap for a successful reply.
kit::http::Response functionJson(const Json& body) {
  return FakeBackend::jsonResponse(200, body);
}

class PersonalCommerceAdapterTest : public ::testing::Test {
 public:
  PersonalCommerceAdapterTest() {
    world.fake->addUserWithId(kBuyer, kBuyerEmail, kBuyerPassword);
    // No tools are registered: the last argument is empty, as the operations under test do not
    // look any up.
    adapter = TalvarisPersonalToolsAdapter::create(world.client, session, {});
    // Needed by the checkout test, since checkout refuses every address while its host is empty.
    adapter->setCheckoutHost("checkout.stripe.com");
    // Registered for every test because catalog calls this function before it reads the catalogue.
    // The counter shows that the refresh was really made.
    world.fake->onFunction("commerce-currencies", [this](const kit::http::Request&, const CallContext&) {
      ++currencyCalls;
      return functionJson(Json{{"refreshed", true}});
    });
    world.fake->onRpc("get_personal_tool_catalog", [](const Json&, const CallContext&) {
      return Json{{"providerMode", "test"}, {"skus", Json::array()}};
    });
  }

  // Two sign-ins are needed: one gives the backend client its user, the other tells the session
  // port. They must name the same user, as a port user unlike the client's is refused with
  // tool.unavailable.session. A failed ASSERT here leaves only this helper, not the test that
  // called it.
  void signIn() {
    auto signedIn = world.client->auth().signInWithPassword(kBuyerEmail, kBuyerPassword);
    world.settle(signedIn);
    ASSERT_FALSE(signedIn.hasError());
    session->signIn(kBuyer, 1);
  }

  // The handler runs after this function has returned, so it holds its own copy of the reply.
  void answerCheckout(Json reply) {
    world.fake->onFunction("stripe-checkout", [reply](const kit::http::Request&, const CallContext&) {
      return functionJson(reply);
    });
  }

  // Gives the newest body sent to the path. ASSERT macros cannot be used in a function that
  // returns a value, so the empty case is checked again before back(), which is undefined on an
  // empty vector.
  Json lastBody(const std::string& path) {
    const auto calls = world.fake->callsTo("POST", path);
    EXPECT_FALSE(calls.empty());
    return calls.empty() ? Json() : kit::json::parseStrict(calls.back().body, "body");
  }

  // Declared first and therefore destroyed last, after the adapter and the session that were built
  // beside it.
  testing::StoreTestWorld world;
  std::shared_ptr<testing::ManualToolSessionPort> session =
      std::make_shared<testing::ManualToolSessionPort>();
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter;
  int currencyCalls = 0;
};

TEST_F(PersonalCommerceAdapterTest, CheckoutOpensOnlyHttpsOnTheCheckoutHost) {
  signIn();
  struct Case {
    const char* name;
    Json reply;
    // Holds the expected failure text, with "" for success. "personal commerce" is no code but a
    // marker for replies whose url is not text, which are checked in a branch of their own.
    std::string failure;
  };
  const Case cases[] = {
      {"https on the host", Json{{"url", "https://checkout.stripe.com/c/pay/cs_1"}}, ""},
      {"http on the host", Json{{"url", "http://checkout.stripe.com/c/pay/cs_1"}},
       "tool.capability.unavailable"},
      {"another host", Json{{"url", "https://checkout.stripe.com.evil.test/c"}},
       "tool.capability.unavailable"},
      {"a sub-domain", Json{{"url", "https://x.checkout.stripe.com/c"}}, "tool.capability.unavailable"},
      {"user info", Json{{"url", "https://a@checkout.stripe.com/c"}}, "tool.capability.unavailable"},
      {"no url", Json{{"id", "cs_1"}}, "personal commerce"},
      {"a number", Json{{"url", 5}}, "personal commerce"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerCheckout(c.reply);
    kit::Future<std::string> address = adapter->checkout(kOrderId);
    world.settle(address);
    // Success is compared with the full address, path included, so checkout must return the text
    // as it came and not a rebuilt form.
    if (c.failure.empty()) {
      ASSERT_FALSE(address.hasError()) << testing::failureText(address);
      EXPECT_EQ(address.value(), "https://checkout.stripe.com/c/pay/cs_1");
      // The body holds the order id and nothing else, as the comparison is with the whole object.
      EXPECT_EQ(lastBody("/functions/v1/stripe-checkout"), (Json{{"orderId", kOrder}}));
    } else if (c.failure == "personal commerce") {
      ASSERT_TRUE(address.hasError());
      // A missing or numeric url is thrown as a FormatError, which names no tool code itself.
      // personalToolFailureCode gives it the general one, unlike a well-formed address that is
      // refused with tool.capability.unavailable.
      EXPECT_EQ(personalToolFailureCode(address.error()), "tool.service.unavailable");
    } else {
      EXPECT_EQ(testing::failureText(address), c.failure);
    }
  }
}

TEST_F(PersonalCommerceAdapterTest, TheCatalogueIsReadWhenTheRatesFailButNotWhenSignedOut) {
  signIn();
  EXPECT_EQ(settledValue(world, adapter->catalog())["providerMode"], Json("test"));
  EXPECT_EQ(currencyCalls, 1);
  // The refresh is sent with an empty object as its body, not with no body.
  EXPECT_EQ(lastBody("/functions/v1/commerce-currencies"), Json::object());
  // A 503 and, below, a timeout stand for an answer that reports failure and for no answer at all.
  // Neither may keep the catalogue from being read.
  world.fake->inject("POST", "/functions/v1/commerce-currencies", InjectedFailure::httpStatus(503));
  EXPECT_EQ(settledValue(world, adapter->catalog())["providerMode"], Json("test"));
  world.fake->inject("POST", "/functions/v1/commerce-currencies", InjectedFailure::timeout());
  EXPECT_EQ(settledValue(world, adapter->catalog())["providerMode"], Json("test"));

  session->signOut(2);
  EXPECT_EQ(settledFailure(world, adapter->catalog()), "tool.unavailable.session");
  // Three reads were made while signed in: one plain, one after the 503 and one after the timeout.
  // The signed-out attempt adds none, so it was stopped before the catalogue was asked for.
  EXPECT_EQ(world.fake->callsTo("POST", "/rest/v1/rpc/get_personal_tool_catalog").size(), 3u);
}

TEST_F(PersonalCommerceAdapterTest, RenewalCancellationSucceedsOnlyAtPeriodEnd) {
  signIn();
  struct Case {
    const char* name;
    Json reply;
    std::string failure;
  };
  // "canceled" sounds like success but is refused: the operation promises an end at the close of
  // the period, and that state does not confirm it.
  const Case cases[] = {
      {"at period end", Json{{"state", "cancel_at_period_end"}}, ""},
      {"canceled", Json{{"state", "canceled"}}, "tool.capability.unavailable"},
      {"no state", Json::object(), "tool.capability.unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.fake->onFunction(
        "stripe-subscription-action",
        [reply = c.reply](const kit::http::Request&, const CallContext&) { return functionJson(reply); });
    // The expected text is "" in the first case, which is how settledFailure reports a call that
    // succeeded.
    EXPECT_EQ(
        settledFailure(world, adapter->cancelRenewal(PersonalContractId::require("contract-1"), 4, "req-1")),
        c.failure);
    // Checked for the refused cases too: the state is judged from the reply, so by then the
    // request has gone out in full.
    EXPECT_EQ(lastBody("/functions/v1/stripe-subscription-action"),
              (Json{{"contractId", "contract-1"}, {"expectedRevision", 4}, {"requestId", "req-1"}}));
  }
}

TEST_F(PersonalCommerceAdapterTest, DiscountRefusalsAreNamedOnPreviewAndOrderOnly) {
  signIn();
  // The handlers in this test give the plain answers used once no failure is injected, as in the
  // two calls at its end.
  world.fake->onRpc("preview_my_personal_tool_order", [](const Json&, const CallContext&) {
    return Json{{"schemaVersion", 1}};
  });
  world.fake->onRpc("create_my_personal_tool_order_with_discount", [](const Json&, const CallContext&) {
    return Json{{"orderId", kOrder}};
  });
  world.fake->onRpc("get_my_tool_wallet", [](const Json&, const CallContext&) { return Json::object(); });
  world.fake->onRpc("get_my_personal_tool_orders",
                    [](const Json&, const CallContext&) { return Json::array(); });
  const PersonalOrderRequest request{.skuVersionId = PersonalSkuVersionId::require("sku-1"),
                                     .currency = "PLN",
                                     .providerMode = "test",
                                     .discountCode = "SPRING",
                                     .requestId = "req-9",
                                     .expectedCalculationHash = std::string(64, 'a')};
  // There is no separate expectation for createOrder: it shares discountOrderRpc with
  // previewOrder, so one column serves both. The wallet column shows what the general mapping
  // makes of the same error.
  struct Case {
    const char* name;
    InjectedFailure failure;
    std::string preview;
    std::string wallet;
  };
  // 22023 is the row where the columns differ: a bad discount on preview and order, but
  // tool.service.unavailable for the wallet. In the currency row the message decides, as P0001
  // alone says nothing about currencies. 40001 has no branch in discountOrderRpc and shows the
  // fall back to the general mapping.
  const Case cases[] = {
      {"22023", InjectedFailure::postgres("22023"), "tool.discount.invalid", "tool.service.unavailable"},
      {"P1790", InjectedFailure::postgres("P1790"), "tool.discount.unavailable", "tool.discount.unavailable"},
      {"P1791", InjectedFailure::postgres("P1791"), "tool.discount.unsupported", "tool.discount.unsupported"},
      {"P1792", InjectedFailure::postgres("P1792"), "tool.discount.changed", "tool.discount.changed"},
      {"currency", InjectedFailure::postgres("P0001", "commerce.currency_rate_missing"),
       "tool.currency.unavailable", "tool.currency.unavailable"},
      {"40001", InjectedFailure::postgres("40001"), "tool.draft.revision_conflict",
       "tool.draft.revision_conflict"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each injected failure is spent on the call that follows it, so it is set anew for every
    // operation.
    world.fake->inject("POST", "/rest/v1/rpc/preview_my_personal_tool_order", c.failure);
    EXPECT_EQ(settledFailure(world, adapter->previewOrder(request)), c.preview);
    world.fake->inject("POST", "/rest/v1/rpc/create_my_personal_tool_order_with_discount", c.failure);
    EXPECT_EQ(settledFailure(world, adapter->createOrder(request)), c.preview);
    world.fake->inject("POST", "/rest/v1/rpc/get_my_tool_wallet", c.failure);
    EXPECT_EQ(settledFailure(world, adapter->wallet()), c.wallet);
    // The list RPCs name no refusal: it reaches the caller unchanged.
    world.fake->inject("POST", "/rest/v1/rpc/get_my_personal_tool_orders", c.failure);
    // Settled by hand because the exception itself is needed below, not just its text.
    kit::Future<std::vector<Json>> orders = adapter->orders();
    world.settle(orders);
    ASSERT_TRUE(orders.hasError());
    // Rethrowing is how the type behind an exception pointer is reached. The code must equal the
    // injected one; a translated failure would land in the last handler and fail the test.
    try {
      std::rethrow_exception(orders.error());
    } catch (const kit::backend::BackendError& e) {
      EXPECT_EQ(e.code(), c.failure.code);
    } catch (...) {
      ADD_FAILURE() << "another error kind";
    }
  }
  // With no failure left the order goes through, and the full set of seven parameters can be
  // compared, including the request id and the hash.
  settledValue(world, adapter->createOrder(request));
  EXPECT_EQ(lastBody("/rest/v1/rpc/create_my_personal_tool_order_with_discount"),
            (Json{{"sku_version_id_input", "sku-1"},
                  {"currency_input", "PLN"},
                  {"quantity_input", 1},
                  {"request_id_input", "req-9"},
                  {"provider_mode_input", "test"},
                  {"discount_code_input", "SPRING"},
                  {"expected_calculation_hash_input", std::string(64, 'a')}}));
  // The copy still has its request id and hash, yet the preview body below shows neither: five
  // members remain, with the discount code as null.
  PersonalOrderRequest plain = request;
  plain.discountCode.reset();
  settledValue(world, adapter->previewOrder(plain));
  EXPECT_EQ(lastBody("/rest/v1/rpc/preview_my_personal_tool_order"),
            (Json{{"sku_version_id_input", "sku-1"},
                  {"currency_input", "PLN"},
                  {"quantity_input", 1},
                  {"provider_mode_input", "test"},
                  {"discount_code_input", nullptr}}));
}

TEST_F(PersonalCommerceAdapterTest, ListsAndRequestsCarryTheirParametersAndShapes) {
  signIn();
  world.fake->onRpc("get_my_tool_results", [](const Json&, const CallContext&) {
    return Json::array({Json{{"resultId", "r1"}}});
  });
  // Called without an id, so the parameter must appear as null; the next call passes "r1" and must
  // send just that text.
  EXPECT_EQ(settledValue(world, adapter->history()).size(), 1u);
  EXPECT_EQ(lastBody("/rest/v1/rpc/get_my_tool_results"), (Json{{"before_id_input", nullptr}}));
  settledValue(world, adapter->history(ToolResultId::require("r1")));
  EXPECT_EQ(lastBody("/rest/v1/rpc/get_my_tool_results"), (Json{{"before_id_input", "r1"}}));

  // The first row is good and the second is bare text. The whole list must fail, so a bad row
  // cannot go unnoticed as a shorter list.
  world.fake->onRpc("get_my_recurring_commerce", [](const Json&, const CallContext&) {
    return Json::array({Json{{"contractId", "c1"}}, Json("loose")});
  });
  EXPECT_EQ(settledFailure(world, adapter->subscriptions()),
            "personal commerce reply: expected a JSON object");
  // An object in place of a list fails earlier than a bad row does, with a message that starts
  // with the RPC's name.
  world.fake->onRpc("get_my_recurring_commerce", [](const Json&, const CallContext&) {
    return Json{{"contractId", "c1"}};
  });
  EXPECT_EQ(settledFailure(world, adapter->subscriptions()), "get_my_recurring_commerce: expected a list");

  // Null must come back as an empty optional and not as an error, which is particular to the
  // support context.
  world.fake->onRpc("get_my_order_support", [](const Json&, const CallContext&) { return Json(nullptr); });
  EXPECT_FALSE(settledValue(world, adapter->supportContext(kOrderId)).has_value());
  EXPECT_EQ(lastBody("/rest/v1/rpc/get_my_order_support"),
            (Json{{"subject_input", "personal_tool"}, {"order_id_input", kOrder}}));
  world.fake->onRpc("request_my_order_invoice", [](const Json&, const CallContext&) {
    return Json{{"saved", true}};
  });
  // The caller's own order_id_input must lose to the typed id, while buyer_input passes through
  // untouched.
  settledValue(world, adapter->requestInvoice(
                          kOrderId, Json{{"buyer_input", Json::object()}, {"order_id_input", "spoofed"}}));
  EXPECT_EQ(lastBody("/rest/v1/rpc/request_my_order_invoice"), (Json{{"buyer_input", Json::object()},
                                                                     {"order_id_input", kOrder},
                                                                     {"subject_input", "personal_tool"}}));
  // An array is not an object, so the context is refused. Only the presence of a failure is
  // checked here, not its text.
  world.fake->onRpc("get_my_order_invoice_context",
                    [](const Json&, const CallContext&) { return Json::array(); });
  EXPECT_NE(settledFailure(world, adapter->invoiceContext(kOrderId)), "");
}

TEST_F(PersonalCommerceAdapterTest, AnAnswerAfterASessionChangeIsDropped) {
  signIn();
  // The session changes inside the handler, after the adapter has taken its snapshot and before it
  // sees the reply. The user is the same and only the number moves from 1 to 2, which is enough to
  // drop the answer.
  world.fake->onRpc("get_my_personal_tool_orders", [this](const Json&, const CallContext&) {
    session->signIn(kBuyer, 2);
    return Json::array();
  });
  EXPECT_EQ(settledFailure(world, adapter->orders()), "tool.unavailable.session_changed");
  // The port now names a user other than the one the backend client is signed in as. That is
  // refused as an unusable session, not as a change during the call.
  session->signIn("someone-else", 3);
  EXPECT_EQ(settledFailure(world, adapter->orders()), "tool.unavailable.session");
}

TEST_F(PersonalCommerceAdapterTest, FaultMatrixOverEveryCommerceOperation) {
  signIn();
  using talvaris::testing::FaultOutcome;
  using talvaris::testing::StoreFault;
  using talvaris::testing::StoreFaultCase;
  const auto mapped = talvaris::testing::personalToolFailure;
  const std::vector<StoreFaultCase> rpcFaults = talvaris::testing::personalToolRpcFaults();
  // The order operations differ from the other mapped RPCs in one fault: an invalid parameter is
  // read as a bad discount. The rest of the table is taken over as it is.
  const std::vector<StoreFaultCase> orderFaults = talvaris::testing::withOutcomes(
      rpcFaults, {{StoreFault::invalidParameter, mapped("tool.discount.invalid")}});
  const std::vector<StoreFaultCase> functionFaults =
      talvaris::testing::personalToolFunctionFaults("tool.service.unavailable");
  // Discount code, request id and calculation hash are left at their defaults, as the matrix
  // checks failures and not the bodies sent.
  const PersonalOrderRequest request{
      .skuVersionId = PersonalSkuVersionId::require("sku-1"), .currency = "PLN", .providerMode = "live"};
  // Used for functions as well as RPCs, since both are sent as POST and differ only in their path.
  const auto rpcCall = [](const char* name, const char* path, std::function<kit::Future<void>()> call) {
    return talvaris::testing::StoreCall{
        .name = name, .method = "POST", .path = path, .call = std::move(call)};
  };
  using talvaris::testing::discard;
  // Each row pairs an operation with the outcome expected for every fault. Wallet, quota, receipt
  // and catalogue translate errors; lists and the invoice and support calls go through boundCall
  // without translation, so their faults pass through. A new operation needs a row that matches
  // the helper it is built on.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{rpcCall("catalog", "/rest/v1/rpc/get_personal_tool_catalog",
                [&] { return discard(adapter->catalog()); }),
        rpcFaults},
       // The currency rates are refreshed first; their failure leaves the catalogue readable.
       {rpcCall("catalog rates", "/functions/v1/commerce-currencies",
                [&] { return discard(adapter->catalog()); }),
        talvaris::testing::everyFault(talvaris::testing::FaultOutcome::succeeds(), false)},
       {rpcCall("wallet", "/rest/v1/rpc/get_my_tool_wallet", [&] { return discard(adapter->wallet()); }),
        rpcFaults},
       {rpcCall("historyQuota", "/rest/v1/rpc/get_my_tool_history_quota",
                [&] { return discard(adapter->historyQuota()); }),
        rpcFaults},
       {rpcCall("orderReceipt", "/rest/v1/rpc/get_my_personal_tool_order",
                [&] { return discard(adapter->orderReceipt(kOrderId)); }),
        rpcFaults},
       {rpcCall("previewOrder", "/rest/v1/rpc/preview_my_personal_tool_order",
                [&] { return discard(adapter->previewOrder(request)); }),
        orderFaults},
       {rpcCall("createOrder", "/rest/v1/rpc/create_my_personal_tool_order_with_discount",
                [&] { return discard(adapter->createOrder(request)); }),
        orderFaults},
       {rpcCall("orders", "/rest/v1/rpc/get_my_personal_tool_orders",
                [&] { return discard(adapter->orders()); }),
        talvaris::testing::passThroughFaultsWithoutRows()},
       {rpcCall("subscriptions", "/rest/v1/rpc/get_my_recurring_commerce",
                [&] { return discard(adapter->subscriptions()); }),
        talvaris::testing::passThroughFaultsWithoutRows()},
       {rpcCall("history", "/rest/v1/rpc/get_my_tool_results", [&] { return discard(adapter->history()); }),
        talvaris::testing::passThroughFaultsWithoutRows()},
       {rpcCall("invoiceContext", "/rest/v1/rpc/get_my_order_invoice_context",
                [&] { return discard(adapter->invoiceContext(kOrderId)); }),
        talvaris::testing::passThroughFaultsWithoutRows()},
       {rpcCall("requestInvoice", "/rest/v1/rpc/request_my_order_invoice",
                [&] { return discard(adapter->requestInvoice(kOrderId, Json::object())); }),
        talvaris::testing::passThroughFaultsWithoutRows()},
       {rpcCall("supportContext", "/rest/v1/rpc/get_my_order_support",
                [&] { return discard(adapter->supportContext(kOrderId)); }),
        talvaris::testing::passThroughFaultsWithoutRows()},
       {rpcCall("requestSupport", "/rest/v1/rpc/request_my_order_support",
                [&] { return discard(adapter->requestSupport(kOrderId, Json::object())); }),
        talvaris::testing::passThroughFaultsWithoutRows()},
       {rpcCall("checkout", "/functions/v1/stripe-checkout",
                [&] { return discard(adapter->checkout(kOrderId)); }),
        functionFaults},
       {rpcCall(
            "cancelRenewal", "/functions/v1/stripe-subscription-action",
            [&] { return discard(adapter->cancelRenewal(PersonalContractId::require("c1"), 1, "req-1")); }),
        functionFaults}});
}

}  // namespace
}  // namespace talvaris
