// The order services against the fake backend: each call's parameters (the base pair first, never replaced
// by the dialog's values), the replies they accept and the fault matrix over all four.
#include "src/modules/commerce/data/order_service_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

// Drives SupabaseOrderServiceSource against a fake backend. The constructor registers a handler
// for each of the four RPCs; a handler records its name and parameters in `calls` and answers with
// the current `reply`. A test starts a call, runs the world's loop until it is idle, then checks
// the record or the result. `world` must stay declared before `source`, which is initialised from
// world.client.
struct OrderServiceFixture : ::testing::Test {
  testing::StoreTestWorld world;
  SupabaseOrderServiceSource source{world.client};
  std::vector<std::pair<std::string, Json>> calls;
  const SubscriptionOrderId order = SubscriptionOrderId::require("o-1");
  // Handlers return what this holds when the call arrives, so a test may change it between calls.
  // The default is an object because invoiceContext throws on any other kind.
  Json reply = Json{{"revision", 2}};

  OrderServiceFixture() {
    for (const char* rpc : {"get_my_order_invoice_context", "request_my_order_invoice",
                            "get_my_order_support", "request_my_order_support"}) {
      // rpc is captured by value: it changes with each turn of the loop and is gone after it,
      // while the handlers live on and record it later.
      world.fake->onRpc(rpc, [this, rpc](const Json& params, const auto&) {
        calls.emplace_back(rpc, params);
        return reply;
      });
    }
  }
  // The loop has to run first, since the reply arrives through it and the value is read right
  // after. The Future<void> calls do not go through here; their tests keep the future in a local
  // and run the loop themselves.
  template <class T>
  T settle(kit::Future<T> future) {
    world.loop.runUntilIdle();
    return future.value();
  }
};

TEST_F(OrderServiceFixture, EveryCallNamesTheOrganizationSubjectAndTheOrderFirst) {
  // This subject_input competes with the base pair. The second recorded call is expected to hold
  // "organization" and the other two members unchanged.
  const Json values{{"buyer_input", Json{{"name", "Firma"}}},
                    {"subject_input", "personal_tool"},
                    {"request_id_input", "r-1"}};
  settle(source.invoiceContext(order));
  world.loop.runUntilIdle();
  auto sent = source.requestInvoice(order, values);
  world.loop.runUntilIdle();
  settle(source.supportState(order));
  auto support = source.requestSupport(order, Json{{"reason_input", "payment"}});
  world.loop.runUntilIdle();
  ASSERT_EQ(calls.size(), 4u);
  // The records are checked by index, which relies on the loop running to idle after each call
  // before the next one starts.
  EXPECT_EQ(calls[0].second, Json::parse(R"({"subject_input":"organization","order_id_input":"o-1"})"));
  EXPECT_EQ(calls[1].second, Json::parse(R"({"subject_input":"organization","order_id_input":"o-1",)"
                                         R"("buyer_input":{"name":"Firma"},"request_id_input":"r-1"})"));
  EXPECT_EQ(calls[2].first, "get_my_order_support");
  EXPECT_EQ(
      calls[3].second,
      Json::parse(R"({"subject_input":"organization","order_id_input":"o-1","reason_input":"payment"})"));
}

TEST_F(OrderServiceFixture, ASupportStateOfNullIsNone) {
  reply = Json();
  EXPECT_EQ(settle(source.supportState(order)), std::nullopt);
  // An object after a null comes back as it is: the source keeps nothing from the earlier answer.
  reply = Json{{"revision", 3}};
  EXPECT_EQ(settle(source.supportState(order)), std::optional<Json>(Json{{"revision", 3}}));
}

TEST_F(OrderServiceFixture, PassesEveryBackendFailureOnUnchanged) {
  using testing::FaultOutcome;
  // The two reads check only that a reply is an object, so one naming another organization is
  // returned like any other.
  const Json foreign{{"organizationId", "org-2"}, {"revision", 1}};
  // Builds one row of the matrix, turning the RPC name into its path, such as
  // "/rest/v1/rpc/get_my_order_support". The call is passed as a function, not as a future, so it
  // can be started more than once.
  const auto row = [&](const char* name, const char* rpc, std::function<kit::Future<void>()> call,
                       std::vector<testing::StoreFaultCase> faults) {
    return testing::StoreFaultRow{{.name = name,
                                   .method = "POST",
                                   .path = std::string("/rest/v1/rpc/") + rpc,
                                   .foreignReply = foreign,
                                   .call = std::move(call)},
                                  std::move(faults)};
  };
  // A request's reply is not read, but an unreadable one leaves its outcome unknown: a format error.
  const std::vector<testing::StoreFaultCase> unread = testing::passThroughFaultsWithoutRows();
  // The reads return futures with a value, so discard fits them to the Future<void> that `call`
  // has to return; the two requests already do.
  testing::runStoreFaultMatrix(world,
                               {row(
                                    "invoiceContext", "get_my_order_invoice_context",
                                    [&] { return testing::discard(source.invoiceContext(order)); },
                                    testing::passThroughFaults(FaultOutcome::succeeds())),
                                row(
                                    "requestInvoice", "request_my_order_invoice",
                                    [&] { return source.requestInvoice(order, Json::object()); }, unread),
                                row(
                                    "supportState", "get_my_order_support",
                                    [&] { return testing::discard(source.supportState(order)); },
                                    testing::passThroughFaults(FaultOutcome::succeeds())),
                                row(
                                    "requestSupport", "request_my_order_support",
                                    [&] { return source.requestSupport(order, Json::object()); }, unread)});
}

}  // namespace
}  // namespace talvaris::commerce
