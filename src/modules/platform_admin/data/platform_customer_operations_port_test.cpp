// The customer operations on the wire: the read's reply kinds, the update's parameters, and the fault
// matrix over both calls.
#include "src/modules/platform_admin/data/platform_customer_operations_port.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Runs the adapter against a fake backend and checks what it accepts, what it sends and which
// failures it lets through. Each test builds its own world and port, registers replies or hands
// calls to the fault matrix, and then looks at the settled result. This reply is the good one,
// shared by the read test and the matrix.
const Json kReply{{"newCount", 1}, {"cases", Json::array({Json{{"caseId", "c-1"}, {"revision", 2}}})}};

TEST(PlatformCustomerOperationsPort, ReadsOnlyAnObjectReply) {
  talvaris::testing::StoreTestWorld world;
  SupabasePlatformCustomerOperations port(world.client);
  Json reply = kReply;
  // The handler captures the reply by reference, so assigning a new value to it changes what the
  // next call receives without registering again.
  world.fake->onRpc("get_platform_customer_operations", [&reply](const Json&, const auto&) { return reply; });
  EXPECT_EQ(talvaris::testing::settledValue(world, port.readOperations()), kReply);
  // An empty list, null and a plain text are three JSON kinds that the object check has to refuse;
  // the streamed value names the kind that got through.
  for (const Json& other : {Json::array(), Json(nullptr), Json("cases")}) {
    reply = other;
    EXPECT_NE(talvaris::testing::settledFailure(world, port.readOperations()), "") << other;
  }
}

TEST(PlatformCustomerOperationsPort, SendsTheUpdateAsGiven) {
  talvaris::testing::StoreTestWorld world;
  SupabasePlatformCustomerOperations port(world.client);
  Json sent;
  // The parameters are copied out of the handler so that they can be compared after the call has
  // ended.
  world.fake->onRpc("update_platform_customer_case", [&sent](const Json& params, const auto&) {
    sent = params;
    // A null reply must do no harm, since the update ignores what comes back.
    return Json(nullptr);
  });
  // The revision is a text on purpose: if the adapter turned it into the number 7, the comparison
  // below would fail.
  kit::Future<void> sending = port.updateCase({.caseId = "c-1",
                                               .expectedRevision = Json("7"),
                                               .workflow = "closed",
                                               .note = "abc",
                                               .requestId = "r-1"});
  // The future has to settle before its failure text is read; an empty text then stands for
  // success.
  world.settle(sending);
  EXPECT_EQ(talvaris::testing::failureText(sending), "");
  // Comparing the whole object catches a renamed, missing or additional parameter, not just a
  // wrong value.
  EXPECT_EQ(sent, (Json{{"case_id_input", "c-1"},
                        {"expected_revision_input", "7"},
                        {"workflow_input", "closed"},
                        {"note_input", "abc"},
                        {"request_id_input", "r-1"}}));
}

TEST(PlatformCustomerOperationsPort, PassesEveryBackendFaultOn) {
  talvaris::testing::StoreTestWorld world;
  SupabasePlatformCustomerOperations port(world.client);
  // The operator reads every organization's cases: another organization's case is no fault.
  const auto plain = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  // Both calls share the same expected outcomes, and their paths must match the RPC names the
  // adapter uses. The lambdas capture the port by reference, which holds because the matrix runs
  // inside this test.
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "read",
                .method = "POST",
                .path = "/rest/v1/rpc/get_platform_customer_operations",
                .foreignReply = kReply,
                .call = [&] { return talvaris::testing::discard(port.readOperations()); }},
               plain},
              {{.name = "update",
                .method = "POST",
                .path = "/rest/v1/rpc/update_platform_customer_case",
                .foreignReply = Json::object(),
                .call =
                    [&] {
                      // A fresh update is built on each run of the lambda, because updateCase
                      // takes its argument by value and moves from it.
                      return port.updateCase({.caseId = "c-1",
                                              .expectedRevision = Json(1),
                                              .workflow = "closed",
                                              .note = "abc",
                                              .requestId = "r-1"});
                    }},
               plain}});
}

}  // namespace
}  // namespace talvaris::platform_admin
