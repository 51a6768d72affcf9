// Subscription orders read leniently with their defaults, the payment commands' targets, and the
// payment-proof address accepted only as https.
#include "src/commerce/subscription_order_repository.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commerce_command_gateway.h"

namespace talvaris {
namespace {

using kit::Json;

// Builds the smallest row these tests treat as a complete order, and lays the members of extra
// over it. Called without arguments it gives an order with neither plan, status, currency nor
// revision, which is how the defaults are reached.
Json orderObject(Json extra = Json::object()) {
  kit::JsonObjectBuilder o(Json{{"id", "o-1"},
                                {"order_number", "ZAM/2026/7"},
                                {"service_company_id", "org-1"},
                                {"created_at", "2026-02-01T10:00:00Z"}});
  // Extra goes in after the base row, so a key present in both ends with the value from extra:
  // {"id", " o-1 "} replaces "o-1". The blank-id and trimming checks depend on that order.
  for (const kit::JsonMember& m : extra.members()) o.set(m.key, m.value);
  return o.build();
}

// Covers the three ways a member is treated: a missing optional one takes its default, an unknown
// word falls back to a fixed value, and a broken one fails the read.
TEST(SubscriptionOrder, ReadsWithDefaultsAndChecksWhatItDoesNotKeep) {
  const SubscriptionOrder order = SubscriptionOrder::fromJson(orderObject());
  EXPECT_EQ(order.paymentMethod, "bank_transfer");
  EXPECT_EQ(order.currency, "PLN");
  EXPECT_EQ(order.commerceRevision, 1);
  // No target_plan leaves the plan empty. This differs from an unknown plan word, which the cases
  // below expect to read as sandbox.
  EXPECT_EQ(order.plan, std::nullopt);
  EXPECT_EQ(order.status, SubscriptionOrderStatus::pendingPayment);

  struct Case {
    const char* name;
    Json extra;
    std::optional<SubscriptionPlan> plan;
    SubscriptionOrderStatus status;
  };
  // "gold" turns into sandbox and "weird" into pendingPayment, so a new word from the ledger does
  // not fail the read. The last row has a status but no target_plan, which shows that the two are
  // read independently.
  const std::vector<Case> cases = {
      {"professional, approved", Json{{"target_plan", "professional"}, {"status", "approved"}},
       SubscriptionPlan::professional, SubscriptionOrderStatus::approved},
      {"unknown plan and status", Json{{"target_plan", "gold"}, {"status", "weird"}},
       SubscriptionPlan::sandbox, SubscriptionOrderStatus::pendingPayment},
      {"proof received", Json{{"status", "payment_proof_received"}}, std::nullopt,
       SubscriptionOrderStatus::paymentProofReceived},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SubscriptionOrder o = SubscriptionOrder::fromJson(orderObject(c.extra));
    EXPECT_EQ(o.plan, c.plan);
    EXPECT_EQ(o.status, c.status);
  }
  // Neither column has a field in SubscriptionOrder, so a throw is the one visible sign that it
  // was checked.
  for (const char* missing : {"service_company_id", "created_at"}) {
    SCOPED_TRACE(missing);
    EXPECT_THROW(SubscriptionOrder::fromJson(kit::testing::jsonWithout(orderObject(), {missing})),
                 kit::FormatError);
  }
  // A blank id would make every payment command target nothing.
  for (const char* blank : {"", "  "}) {
    SCOPED_TRACE(std::string("id \"") + blank + "\"");
    EXPECT_EQ(kit::testing::failureOf([&] {
                SubscriptionOrder::fromJson(orderObject(Json{{"id", blank}}));
              }),
              "subscription order: id must not be blank");
  }
  // Blanks around the id are cut off, so " o-1 " and "o-1" name the same order when a command
  // takes the id as its target.
  EXPECT_EQ(SubscriptionOrder::fromJson(orderObject(Json{{"id", " o-1 "}})).id, "o-1");
  // The order keeps neither the user count nor the proofs, yet a fractional count and a proof
  // entry that is a number instead of an object must still fail the read.
  EXPECT_THROW(SubscriptionOrder::fromJson(orderObject(Json{{"active_user_count", 2.5}})), kit::FormatError);
  EXPECT_THROW(
      SubscriptionOrder::fromJson(orderObject(Json{{"subscription_order_payment_proofs", Json::array({7})}})),
      kit::FormatError);
}

// Pins the exact refusal text for each required column, first with the column left out, then with
// null, with a value of another kind and with blank text.
TEST(SubscriptionOrder, EveryRequiredColumnMustBeThere) {
  std::vector<kit::testing::RequiredMember> members;
  for (const char* column : {"id", "order_number", "service_company_id", "created_at"})
    members.emplace_back(column, std::string("subscription order: ") + column + " is required");
  kit::testing::expectMembersRequired(orderObject(), members, [](const Json& order) {
    return kit::testing::failureOf([&] { SubscriptionOrder::fromJson(order); });
  });
  // Null or of another kind, each is refused too; the order's number and company are kept as they come.
  using kit::testing::RequiredKind;
  // The blank argument is the message expected for blank text. Without one, the last member
  // becomes true, which marks the column as accepting blanks. So id passes a message, while
  // order_number and service_company_id pass nullopt.
  const auto field = [](const char* column, std::optional<std::string> blank) {
    const std::string at = std::string("subscription order: ") + column;
    return kit::testing::RequiredField{
        {column}, RequiredKind::text, at + " is required", at + " must be text", blank, !blank};
  };
  kit::testing::expectFieldsRequired(
      orderObject(),
      {field("id", "subscription order: id must not be blank"), field("order_number", std::nullopt),
       field("service_company_id", std::nullopt)},
      [](const Json& order) { return kit::testing::failureOf([&] { SubscriptionOrder::fromJson(order); }); });
  // The creation time names its value in the refusal.
  kit::testing::expectChangesRefused(
      orderObject(),
      {{"created_at null", {"created_at"}, nullptr, "subscription order: created_at is required"},
       {"created_at a number", {"created_at"}, Json(7), "subscription order: created_at must be text"},
       {"created_at blank",
        {"created_at"},
        Json("  "),
        "subscription order: created_at must be an ISO 8601 date-time, got \"  \""}},
      [](const Json& order) { return kit::testing::failureOf([&] { SubscriptionOrder::fromJson(order); }); });
}

// Each case removes the source that won in the case before, so the whole fallback chain is walked
// down to the literal "Plan".
TEST(SubscriptionOrder, DisplayPlanNamePrefersTheSnapshot) {
  struct Case {
    const char* name;
    Json extra;
    const char* shown;
  };
  // The snapshot is trimmed before use, and one holding only spaces counts as absent, so "basic"
  // then shows "Podstawowy". The "svc-pro" row needs target_plan left out, because any plan's
  // fixed name would come before the code.
  const std::vector<Case> cases = {
      {"name snapshot", Json{{"plan_name_snapshot", " Pakiet Serwis "}, {"target_plan", "basic"}},
       "Pakiet Serwis"},
      {"blank snapshot, plan", Json{{"plan_name_snapshot", "  "}, {"target_plan", "basic"}}, "Podstawowy"},
      {"sandbox", Json{{"target_plan", "trial"}}, "Darmowy / testowy"},
      {"code snapshot", Json{{"plan_code_snapshot", "svc-pro"}}, "svc-pro"},
      {"nothing", Json::object(), "Plan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SubscriptionOrder::fromJson(orderObject(c.extra)).displayPlanName(), c.shown);
  }
}

// Runs the real repository and gateway against a fake backend, so the tests see the parameters
// that would go over the wire. Each step-up grant request is recorded in grants, and the tests
// read the latest one with grants.back().
struct PaymentsFixture : ::testing::Test {
  testing::StoreTestWorld world;
  // Built from world.client, so world has to stay declared above it: members are initialised in
  // declaration order.
  SubscriptionOrderRepository payments{std::make_shared<SupabaseCommerceCommandGateway>(world.client)};
  std::vector<Json> grants;
  // The handlers read rpcReply and proofBody through this when a request arrives, not when they
  // are registered. A test can therefore change the reply between two commands, as long as it does
  // so before the call.
  Json rpcReply = Json(true);
  std::string proofBody = R"({"url":"https://files.example/proofs/o-1.pdf"})";
  void SetUp() override {
    // The target, the expected revision and the parameters are all asserted on the grant request,
    // so its parameters are stored before the fixed grant "g" is returned.
    world.fake->onRpc("issue_commerce_step_up_grant", [this](const Json& p, const auto&) {
      grants.push_back(p);
      return Json("g");
    });
    world.fake->onRpc("execute_commerce_command", [this](const Json&, const auto&) { return rpcReply; });
    world.fake->onFunction("commerce-financial-action", [this](const kit::http::Request&, const auto&) {
      return kit::http::Response{
          .status = 200, .headers = {{"content-type", "application/json"}}, .body = proofBody};
    });
  }
};

// Commands that concern no single order carry a fixed word as target: "ledger" for the read and
// "transfer" for the settings. An absent expected revision must be sent as null.
TEST_F(PaymentsFixture, CommandsTargetTheirFixedWordsOrTheOrder) {
  rpcReply = Json{{"orders", Json::array({})}};
  testing::settledValue(world, payments.getFinancialAdministration());
  EXPECT_EQ(grants.back()["target_input"], Json("ledger"));
  EXPECT_EQ(grants.back()["expected_revision_input"], Json(nullptr));
  testing::settledValue(world, payments.saveSettings("PL61 1090", "Bank", 2, 14, "Talvaris"));
  EXPECT_EQ(grants.back()["target_input"], Json("transfer"));
  rpcReply = Json(true);
  // False for approve has to arrive as the word "rejected", and the owner's note is sent as an
  // explicit null.
  EXPECT_TRUE(testing::settledValue(world, payments.review(SubscriptionOrderId::require("o-1"), false, 3)));
  EXPECT_EQ(grants.back()["parameters_input"],
            (Json{{"order_id_input", "o-1"}, {"decision_input", "rejected"}, {"owner_note_input", nullptr}}));
  // Text is not converted to a truth value, so "yes" is refused although the command itself went
  // through.
  rpcReply = Json("yes");
  EXPECT_EQ(testing::settledFailure(world, payments.review(SubscriptionOrderId::require("o-1"), true, 3)),
            "payment.review: the reply is not a truth value");
}

TEST_F(PaymentsFixture, OnlyAnHttpsProofAddressIsAccepted) {
  // Revision 5 differs from the default of 1, so the check after the loop proves that the order's
  // own revision is sent.
  const SubscriptionOrder order = SubscriptionOrder::fromJson(orderObject(Json{{"commerce_revision", 5}}));
  struct Case {
    const char* name;
    std::string body;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"https", R"({"url":"https://files.example/p.pdf"})", "https://files.example/p.pdf"},
      {"http", R"({"url":"http://files.example/p.pdf"})", kPaymentProofAddressRefused},
      {"javascript", R"({"url":"javascript:alert"})", kPaymentProofAddressRefused},
      {"file", R"({"url":"file:///etc/passwd"})", kPaymentProofAddressRefused},
      {"no host", R"({"url":"https:///p.pdf"})", kPaymentProofAddressRefused},
      {"no url", R"({"link":"https://files.example/p.pdf"})", "payment.proof: the reply carries no url"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    proofBody = c.body;
    auto proof = payments.financialProof(order);
    world.settle(proof);
    // The failure text or the accepted address is compared with the same column, so an address
    // that is wrongly accepted shows up as a mismatch.
    EXPECT_EQ(proof.hasError() ? testing::failureText(proof) : proof.value(), c.result);
  }
  // By now the latest grant belongs to the last case, the one without a url. The proof request
  // thus takes its grant for the order's id and revision whatever the reply later holds.
  EXPECT_EQ(grants.back()["expected_revision_input"], Json(5));
  EXPECT_EQ(grants.back()["target_input"], Json("o-1"));
}

// The faults strike the grant request, the first step of the read. The rpcReply stays at its
// default true, which is no ledger object, so a grant that goes through still ends in a format
// error.
TEST_F(PaymentsFixture, TheLedgerReadRunsTheFaultMatrix) {
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/issue_commerce_step_up_grant",
       .foreignReply = Json("grant"),
       .call = [&] { return testing::discard(payments.getFinancialAdministration()); }},
      testing::withOutcomes(
          testing::passThroughFaults(testing::FaultOutcome::formatError()),
          {{testing::StoreFault::otherOrganizationRow, testing::FaultOutcome::formatError()},
           {testing::StoreFault::malformedJson,
            testing::FaultOutcome::matches([](std::exception_ptr e, testing::StoreFault) {
              // Any exception satisfies the malformed-reply case; only a read that succeeds fails
              // it.
              return e ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
            })}}));
}

// The payment commands through the gateway's command call (the proof and the refund through its
// function): a failure that is no refusal is repeated once; a reply of the wrong shape is refused.
TEST_F(PaymentsFixture, TheCommandsRunTheFaultMatrix) {
  const SubscriptionOrder order = SubscriptionOrder::fromJson(orderObject(Json{{"commerce_revision", 5}}));
  // Baseline for commands whose reply content is not read. The single repeat turns a timeout or a
  // malformed body into a success.
  const auto command =
      testing::withOutcomes(testing::passThroughFaults(testing::FaultOutcome::succeeds()),
                            {{testing::StoreFault::timeout, testing::FaultOutcome::succeeds()},
                             {testing::StoreFault::malformedJson, testing::FaultOutcome::succeeds()}});
  // For review and reconcile, which hand their reply back: the array used as foreign reply is
  // neither a truth value nor an object, so it must be a format error.
  const auto shaped = testing::withOutcomes(
      command, {{testing::StoreFault::otherOrganizationRow, testing::FaultOutcome::formatError()}});
  const std::string execute = "/rest/v1/rpc/execute_commerce_command";
  // Refund and settings return nothing, so even an array reply passes. The proof has to take its
  // url out of the body, so a malformed body is a format error there, though it uses the same
  // function as the refund.
  testing::runStoreFaultMatrix(
      world, {{{.name = "review",
                .method = "POST",
                .path = execute,
                .foreignReply = Json::array(),
                .call =
                    [&] {
                      // Set inside the call because the rows share one rpcReply: review needs a
                      // truth value and reconcile an object.
                      rpcReply = Json(true);
                      return testing::discard(payments.review(SubscriptionOrderId::require("o-1"), true, 5));
                    }},
               shaped},
              {{.name = "reconcile",
                .method = "POST",
                .path = execute,
                .foreignReply = Json::array(),
                .call =
                    [&] {
                      rpcReply = Json{{"status", "paid"}};
                      return testing::discard(payments.reconcile(SubscriptionOrderId::require("o-1"), 5));
                    }},
               shaped},
              {{.name = "refund",
                .method = "POST",
                .path = "/functions/v1/commerce-financial-action",
                .foreignReply = Json::array(),
                .call = [&] { return payments.refund(order, SubscriptionPaymentId::require("pay-1")); }},
               command},
              {{.name = "settings",
                .method = "POST",
                .path = execute,
                .foreignReply = Json::array(),
                .call = [&] { return payments.saveSettings("PL61 1090", "Bank", 2, 14, "Talvaris"); }},
               command},
              {{.name = "proof",
                .method = "POST",
                .path = "/functions/v1/commerce-financial-action",
                .foreignReply = Json{{"url", "https://files.example/proofs/o-of-org-2.pdf"}},
                .call = [&] { return testing::discard(payments.financialProof(order)); }},
               testing::withOutcomes(
                   command, {{testing::StoreFault::malformedJson, testing::FaultOutcome::formatError()}})}});
}

}  // namespace
}  // namespace talvaris
