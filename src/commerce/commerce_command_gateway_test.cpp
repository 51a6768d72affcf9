// The commerce gateway's two steps: the grant, the routed execution, the single repeat with the same
// grant and request id, and what is passed on unchanged.
#include "src/commerce/commerce_command_gateway.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

// Drives the gateway against a fake backend whose three handlers record the grant requests, the
// RPC executions and the edge function bodies. A test runs a command to its end, then compares
// these records and the fake's own call list with what the two steps should have sent. The call
// list also counts attempts that an injected failure kept from reaching a handler, so the two can
// differ. The last two tests hand both steps to the shared fault matrix.
struct GatewayFixture : ::testing::Test {
  testing::StoreTestWorld world;
  int nextId = 0;
  // The gateway takes world.client, so it must stay declared after world. The counter is raised
  // before use, which makes the first id "req-1".
  SupabaseCommerceCommandGateway gateway{world.client, [this] { return "req-" + std::to_string(++nextId); }};
  std::vector<Json> grants, executions, functionBodies;

  void SetUp() override {
    world.fake->onRpc("issue_commerce_step_up_grant", [this](const Json& p, const auto&) {
      // The request is recorded before the reply is built, so the first grant is "grant-1" and not
      // "grant-0".
      grants.push_back(p);
      return Json("grant-" + std::to_string(grants.size()));
    });
    world.fake->onRpc("execute_commerce_command", [this](const Json& p, const auto&) {
      executions.push_back(p);
      return Json{{"ok", true}};
    });
    world.fake->onFunction("commerce-financial-action", [this](const kit::http::Request& r, const auto&) {
      functionBodies.push_back(Json::parse(r.body));
      return kit::http::Response{.status = 200,
                                 .headers = {{"content-type", "application/json"}},
                                 .body = R"({"url":"https://files.example/proof.pdf"})"};
    });
  }
  Json run(const std::string& command, std::optional<std::int64_t> revision) {
    return testing::settledValue(world,
                                 gateway.execute(command, Json{{"order_id_input", "o-1"}}, "o-1", revision));
  }
};

TEST_F(GatewayFixture, RoutesByTheExactCommandName) {
  struct Case {
    const char* command;
    bool function;
  };
  for (const Case& c : std::vector<Case>{{"payment.proof", true},
                                         {"payment.refund", true},
                                         {"payment.prove", false},
                                         {"Payment.proof", false},
                                         {"plan.save", false}}) {
    SCOPED_TRACE(c.command);
    // The record grows through the loop, so each case is judged by its own change: payment.prove
    // starts with two bodies, from the two payment commands before it, and must leave two.
    const std::size_t functionsBefore = functionBodies.size();
    const Json reply = run(c.command, 4);
    EXPECT_EQ(functionBodies.size() > functionsBefore, c.function);
    EXPECT_EQ(reply.isObject(), true);
  }
  // The first case was payment.proof, so this body carries the first grant and the first request
  // id. Comparing the whole object also catches an entry too many.
  const Json body = functionBodies.front();
  EXPECT_EQ(body, (Json{{"command_input", "payment.proof"},
                        {"target_input", "o-1"},
                        {"expected_revision_input", 4},
                        {"parameters_input", Json{{"order_id_input", "o-1"}}},
                        {"grant_id_input", "grant-1"},
                        {"request_id_input", "req-1"}}));
}

TEST_F(GatewayFixture, WithoutARevisionBothStepsSendNull) {
  // payment.read is not one of the two financial commands, so it runs through the RPC and is
  // recorded in executions.
  run("payment.read", std::nullopt);
  EXPECT_EQ(grants.back()["expected_revision_input"], Json(nullptr));
  EXPECT_EQ(executions.back()["expected_revision_input"], Json(nullptr));
  // The same command with the same arguments is a new operation, so it gets a new request id:
  // "req-2" after "req-1".
  run("payment.read", std::nullopt);
  EXPECT_NE(executions[0]["request_id_input"], executions[1]["request_id_input"]);
}

TEST_F(GatewayFixture, AConnectionFailureIsRepeatedOnceWithTheSameGrantAndRequest) {
  world.fake->inject("POST", "/rest/v1/rpc/execute_commerce_command", InjectedFailure::network());
  run("plan.archive", 2);
  ASSERT_EQ(grants.size(), 1u) << "no new grant for the repeat";
  // The handler saw just the second attempt, because the injected failure took the first. The call
  // list below holds both.
  ASSERT_EQ(executions.size(), 1u);
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/execute_commerce_command");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].body, calls[1].body);

  // Two failures use up both attempts, so the error reaches the caller. The calls add up over the
  // test: two from above and two here make 4, and a third attempt would make 5.
  world.fake->inject("POST", "/rest/v1/rpc/execute_commerce_command", InjectedFailure::network(), 2);
  EXPECT_NE(testing::settledFailure(world, gateway.execute("plan.archive", Json::object(), "p", 1)), "");
  EXPECT_EQ(world.fake->callsTo("POST", "/rest/v1/rpc/execute_commerce_command").size(), 4u);
}

TEST_F(GatewayFixture, RefusalsPassUnchangedAndARefusedGrantRunsNothing) {
  world.fake->inject("POST", "/rest/v1/rpc/execute_commerce_command",
                     InjectedFailure::postgres("40001", "stale"));
  EXPECT_EQ(testing::settledFailure(world, gateway.execute("plan.archive", Json::object(), "p", 1)),
            "backend error 40001 (HTTP 500): stale");
  EXPECT_EQ(world.fake->callsTo("POST", "/rest/v1/rpc/execute_commerce_command").size(), 1u)
      << "not repeated";

  world.fake->inject("POST", "/rest/v1/rpc/issue_commerce_step_up_grant",
                     InjectedFailure::postgres("42501", "no mfa"));
  EXPECT_EQ(testing::settledFailure(world, gateway.execute("plan.archive", Json::object(), "p", 1)),
            "backend error 42501 (HTTP 403): no mfa");
  // Still the one call from the first half of the test: the refused grant led to no execution.
  EXPECT_EQ(world.fake->callsTo("POST", "/rest/v1/rpc/execute_commerce_command").size(), 1u);
}

TEST_F(GatewayFixture, TheGrantStepRunsTheFaultMatrix) {
  // The grant call is made once, outside the part of execute that repeats, so unlike the execution
  // below it gets no changed outcomes for a time-out or an unreadable reply.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/issue_commerce_step_up_grant",
       .foreignReply = Json("grant-of-someone"),
       .call = [&] { return testing::discard(gateway.execute("plan.archive", Json::object(), "p", 1)); }},
      testing::passThroughFaults(testing::FaultOutcome::succeeds()));
}

// The execution: a refusal passes on; a lost answer (a time-out, an unreadable reply) is repeated once with
// the same grant and request id, and the repetition's answer counts.
TEST_F(GatewayFixture, TheExecutionRunsTheFaultMatrix) {
  using testing::FaultOutcome;
  using testing::StoreFault;
  // Neither fault is one of the two refusal types the gateway recognises, so a second attempt
  // follows, and its success is the expected outcome.
  const auto repeatedOnce = testing::withOutcomes(testing::passThroughFaults(FaultOutcome::succeeds()),
                                                  {{StoreFault::timeout, FaultOutcome::succeeds()},
                                                   {StoreFault::malformedJson, FaultOutcome::succeeds()}});
  testing::runStoreFaultMatrix(
      world,
      {
          {{.name = "command",
            .method = "POST",
            .path = "/rest/v1/rpc/execute_commerce_command",
            .foreignReply = Json{{"planId", "p-2"}},
            .call =
                [&] { return testing::discard(gateway.execute("plan.archive", Json::object(), "p", 1)); }},
           repeatedOnce},
          {{.name = "financial action",
            .method = "POST",
            .path = "/functions/v1/commerce-financial-action",
            .foreignReply = Json{{"orderId", "o-2"}},
            .call =
                [&] { return testing::discard(gateway.execute("payment.refund", Json::object(), "o", 1)); }},
           repeatedOnce},
      });
}

}  // namespace
}  // namespace talvaris
