// The workforce cost adapter over the fake backend: the record readers' rules, the parameters each call
// sends, the reply scope checks, the refusal codes and the fault matrix over the four RPCs.
#include "src/modules/workforce_costs/data/supabase_workforce_cost_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/workforce_costs/testing/workforce_cost_json.h"

namespace talvaris::workforce_costs {
namespace {

using kit::Json;
using kit::testing::jsonWith;
using kit::testing::jsonWithout;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using namespace testing;

// Tests the cost records on their own first and then the store that carries them. The record tests
// feed edited JSON to the two readers and compare the error text, then check which rate applies to
// a time entry and whether reconciling is offered. The store tests register handlers on a fake
// backend, call the store through a client joined to it and look at the body sent, the value
// returned or the failure. The scope test makes a new world for each row, while the parameter test
// and the fault matrix each use a single one.
Json lastParams(const talvaris::testing::StoreTestWorld& world, const std::string& rpc) {
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
  // A null JSON value stands for "never called", so a comparison with the expected object fails as
  // a normal test failure, and back() is never used on an empty list.
  if (calls.empty()) return Json(nullptr);
  return kit::json::parseStrict(calls.back().body, "params");
}

// Returns the message of the exception, or an empty text when the read succeeds; the tables below
// therefore write "" for an accepted record.
std::string readError(const std::function<void()>& read) {
  try {
    read();
    return "";
  } catch (const std::exception& error) {
    return error.what();
  }
}

// The two messages show which branch refused: "Invalid absent rate" belongs to an unconfigured
// record that carries rate data, "Invalid workforce rate" to a configured one that breaks a rule
// or to an unknown state.
TEST(WorkforceCostRecords, RateReaderRules) {
  struct Row {
    const char* name;
    Json value;
    std::string error;
  };
  // The amount rows stand on both sides of each limit: 0 is refused, and 999999999999 is the last
  // amount accepted before 10^12. A configured rate also needs a revision above 0 and a currency
  // of three capital letters. A basis in the wrong case, "NET", has a message of its own.
  const std::vector<Row> rows = {
      {"unconfigured", unconfiguredRateJson(), ""},
      {"unconfigured without basis", jsonWithout(unconfiguredRateJson(), {"amountBasis"}), ""},
      {"unconfigured with revision 1", jsonWith(unconfiguredRateJson(), {"revision"}, Json(1)),
       "Invalid absent rate"},
      {"unconfigured with currency", jsonWith(unconfiguredRateJson(), {"currency"}, Json("PLN")),
       "Invalid absent rate"},
      {"unconfigured with amount", jsonWith(unconfiguredRateJson(), {"rateMinor"}, Json(100)),
       "Invalid absent rate"},
      {"configured", configuredRateJson(3, 4500, "PLN"), ""},
      {"largest amount", configuredRateJson(1, 999'999'999'999, "PLN"), ""},
      {"amount 0", configuredRateJson(1, 0, "PLN"), "Invalid workforce rate"},
      {"amount 10^12", configuredRateJson(1, 1'000'000'000'000, "PLN"), "Invalid workforce rate"},
      {"lower-case currency", configuredRateJson(1, 4500, "pln"), "Invalid workforce rate"},
      {"four-letter currency", configuredRateJson(1, 4500, "PLNX"), "Invalid workforce rate"},
      {"configured at revision 0", configuredRateJson(0, 4500, "PLN"), "Invalid workforce rate"},
      {"another state", jsonWith(configuredRateJson(1, 4500, "PLN"), {"state"}, Json("paused")),
       "Invalid workforce rate"},
      {"not an object", Json("rate"), "Invalid workforce costing value"},
      {"basis not_applicable", configuredRateJson(1, 4500, "PLN", "not_applicable"), ""},
      {"basis NET", configuredRateJson(1, 4500, "PLN", "NET"), "Unknown amount basis"},
  };
  // Only the error is compared here, so the values of accepted records are checked after the loop.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readError([&] { (void)workforceCostRateFromJson(row.value); }), row.error);
  }
  // The record is read without its basis on purpose: a missing basis on an unconfigured rate must
  // give unspecified, not an error.
  const WorkforceCostRate absentRate =
      workforceCostRateFromJson(jsonWithout(unconfiguredRateJson(), {"amountBasis"}));
  EXPECT_FALSE(absentRate.configured());
  EXPECT_EQ(absentRate.revision, 0);
  EXPECT_FALSE(absentRate.hourly.has_value());
  EXPECT_FALSE(absentRate.currency.has_value());
  EXPECT_EQ(absentRate.amountBasis, AmountBasis::unspecified);
  // The wire text "not_applicable" must come back as its own basis and not collapse into
  // unspecified.
  EXPECT_EQ(workforceCostRateFromJson(configuredRateJson(1, 4500, "PLN", "not_applicable")).amountBasis,
            AmountBasis::notApplicable);
}

// Checks how the members of a status depend on each other: "applied" requires available to be
// true, while "unavailable" is accepted with either value.
TEST(WorkforceCostRecords, StatusReaderRules) {
  struct Row {
    const char* name;
    Json value;
    std::string error;
  };
  // Values of the wrong type are refused, not converted, so the text "true" is no boolean and the
  // text "100" no amount. A rate of 4500 is refused until a currency stands beside it, because an
  // amount alone makes no money value.
  const std::vector<Row> rows = {
      {"applied", costStatusJson("applied"), ""},
      {"unavailable, not available", costStatusJson("unavailable", false), ""},
      {"unavailable, available", costStatusJson("unavailable", true), ""},
      {"applied, not available", costStatusJson("applied", false), "Invalid time cost state"},
      {"unknown state", costStatusJson("booked"), "Invalid time cost state"},
      {"available missing", jsonWithout(costStatusJson("applied"), {"available"}), "Invalid time cost state"},
      {"available as text", jsonWith(costStatusJson("applied"), {"available"}, Json("true")),
       "Invalid time cost state"},
      {"amount as text", jsonWith(costStatusJson("applied"), {"amountMinor"}, Json("100")),
       "Invalid time cost state"},
      {"rate without a currency", jsonWith(costStatusJson("applied"), {"rateMinor"}, Json(4500)),
       "Invalid time cost state"},
      {"rate with its currency",
       jsonWith(jsonWith(costStatusJson("applied"), {"rateMinor"}, Json(4500)), {"currency"}, Json("PLN")),
       ""},
      {"basis net", jsonWith(costStatusJson("applied"), {"amountBasis"}, Json("net")), ""},
      {"basis NET", jsonWith(costStatusJson("applied"), {"amountBasis"}, Json("NET")),
       "Unknown amount basis"},
      {"array", Json::array({}), "Invalid workforce costing value"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readError([&] { (void)workforceCostStatusFromJson(row.value); }), row.error);
  }
  // Ties the reader to the list of states: a state added to the list but refused by the reader, or
  // read back under another name, fails here.
  for (std::string_view state : kWorkforceCostStates) {
    SCOPED_TRACE(std::string(state));
    EXPECT_EQ(workforceCostStatusFromJson(costStatusJson(std::string(state))).state, state);
  }
}

// Covers two linked questions: which rate counts for a time entry, and whether the user may
// reconcile with it.
TEST(WorkforceCostRecords, EffectiveRateAndReconcileOffer) {
  const WorkforceCostRate rate3 = workforceCostRateFromJson(configuredRateJson(3, 4500, "PLN"));
  const WorkforceCostRate none = workforceCostRateFromJson(unconfiguredRateJson());
  const WorkforceCostStatus missing = workforceCostStatusFromJson(costStatusJson("rate_missing"));
  // Builds a status with a rate of its own that differs from the worker's in revision, amount and
  // currency (2, 3000, EUR against 3, 4500, PLN), so that a mix of the two sources would show.
  Json own = costStatusJson("rate_missing");
  own = jsonWith(own, {"rateRevision"}, Json(2));
  own = jsonWith(own, {"rateMinor"}, Json(3000));
  own = jsonWith(own, {"currency"}, Json("EUR"));
  const WorkforceCostStatus withOwn = workforceCostStatusFromJson(own);
  struct Row {
    const char* name;
    WorkforceCostStatus status;
    WorkforceCostRate rate;
    bool offered;
    std::int64_t revision;
  };
  // The status's own rate goes before the worker's, so withOwn gives revision 2 even beside rate3.
  // Having a rate is needed for the offer but is not enough: "applied" and "unavailable" still
  // yield revision 3, yet offer nothing. With no rate on either side the revision is 0 and there
  // is no offer.
  const std::vector<Row> rows = {
      {"missing rate taken from the worker", missing, rate3, true, 3},
      {"no rate anywhere", missing, none, false, 0},
      {"the status's own rate wins", withOwn, rate3, true, 2},
      {"own rate without a worker rate", withOwn, none, true, 2},
      {"applied", workforceCostStatusFromJson(costStatusJson("applied")), rate3, false, 3},
      {"unavailable", workforceCostStatusFromJson(costStatusJson("unavailable", false)), rate3, false, 3},
      {"integration disabled", workforceCostStatusFromJson(costStatusJson("integration_disabled")), rate3,
       true, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(costStatusCanReconcile(row.status, row.rate), row.offered);
    EXPECT_EQ(effectiveCostRate(row.status, row.rate).revision, row.revision);
  }
  // Amount and currency must come from the same source as the revision: 30.00 EUR from the status
  // itself, 45.00 PLN when the worker's rate fills in.
  EXPECT_EQ(effectiveCostRate(withOwn, rate3).hourly, kit::Money::ofMinor(3000, kit::Currency::of("EUR")));
  EXPECT_EQ(effectiveCostRate(missing, rate3).hourly, kit::Money::ofMinor(4500, kit::Currency::of("PLN")));
}

// The handlers ignore what they receive and answer with fixed records, so a wrong parameter does
// not show in the result; it is caught only by comparing the recorded body.
TEST(SupabaseWorkforceCostStore, SendsEachCallsParameters) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("get_my_workforce_cost_rate",
                    [](const Json&, const auto&) { return rateReply(unconfiguredRateJson()); });
  world.fake->onRpc("set_my_workforce_cost_rate",
                    [](const Json&, const auto&) { return rateReply(configuredRateJson(1, 4550, "EUR")); });
  world.fake->onRpc("get_my_workforce_time_cost_status",
                    [](const Json&, const auto&) { return statusReply(costStatusJson("rate_missing")); });
  world.fake->onRpc("reconcile_my_workforce_time_cost",
                    [](const Json&, const auto&) { return statusReply(costStatusJson("applied")); });
  SupabaseWorkforceCostStore store(world.client);

  const WorkforceCostRate rate = talvaris::testing::settledValue(
      world, store.rate(OrganizationId::require(kOrg), workforce::WorkerId::require(kWorker)));
  EXPECT_FALSE(rate.configured());
  // The whole object is compared, so a surplus parameter fails the test just as a missing or
  // misnamed one does.
  EXPECT_EQ(lastParams(world, "get_my_workforce_cost_rate"),
            (Json{{"organization_id_input", kOrg}, {"worker_id_input", kWorker}}));

  // Expected revision 0 matches a worker whose rate is still unconfigured, and the fake answers
  // with the rate at revision 1.
  const WorkforceCostRate saved = talvaris::testing::settledValue(
      world, store.setRate(OrganizationId::require(kOrg), workforce::WorkerId::require(kWorker), 0, 4550,
                           "EUR", AmountBasis::notApplicable, "start", "r-1"));
  EXPECT_EQ(saved.hourly, kit::Money::ofMinor(4550, kit::Currency::of("EUR")));
  // The numbers are expected as JSON integers and the basis as its wire text, so this also pins
  // the conversion from the enum.
  EXPECT_EQ(lastParams(world, "set_my_workforce_cost_rate"), (Json{{"organization_id_input", kOrg},
                                                                   {"worker_id_input", kWorker},
                                                                   {"expected_revision_input", 0},
                                                                   {"rate_minor_input", 4550},
                                                                   {"currency_input", "EUR"},
                                                                   {"amount_basis_input", "not_applicable"},
                                                                   {"reason_input", "start"},
                                                                   {"request_id_input", "r-1"}}));

  EXPECT_EQ(
      talvaris::testing::settledValue(world, store.status(OrganizationId::require(kOrg), timeIdOf())).state,
      "rate_missing");
  EXPECT_EQ(lastParams(world, "get_my_workforce_time_cost_status"),
            (Json{{"organization_id_input", kOrg}, {"time_entry_id_input", kTime}}));

  // The two revisions differ, 4 and 3, so that swapping them on the way to the backend would be
  // noticed in the body below.
  EXPECT_EQ(talvaris::testing::settledValue(
                world, store.reconcile(OrganizationId::require(kOrg), timeIdOf(), 4, 3, "r-2"))
                .state,
            "applied");
  EXPECT_EQ(lastParams(world, "reconcile_my_workforce_time_cost"), (Json{{"organization_id_input", kOrg},
                                                                         {"time_entry_id_input", kTime},
                                                                         {"expected_revision_input", 4},
                                                                         {"rate_revision_input", 3},
                                                                         {"request_id_input", "r-2"}}));
}

// Each row applies one kind of damage to both reply shapes, one whose subject is a worker and one
// whose subject is a time entry.
TEST(SupabaseWorkforceCostStore, RefusesRepliesOfAnotherScope) {
  struct Row {
    const char* name;
    Json rateReply;
    Json statusReply;
    std::string error;
  };
  // Within these initializers rateReply and statusReply are the helper functions, not the Row
  // members of the same name. "Another subject" keeps the right organization, so that only the
  // worker or time entry can cause the refusal. The last two rows fail outside the scope check: a
  // reply that is no object fails before it, and one without its record passes it and fails in the
  // reader.
  const std::vector<Row> rows = {
      {"matching", rateReply(unconfiguredRateJson()), statusReply(costStatusJson("applied")), ""},
      {"another organization", rateReply(unconfiguredRateJson(), kOtherOrg),
       statusReply(costStatusJson("applied"), kOtherOrg), "Invalid workforce costing scope"},
      {"another subject", rateReply(unconfiguredRateJson(), kOrg, kOtherWorker),
       statusReply(costStatusJson("applied"), kOrg, kOtherTime), "Invalid workforce costing scope"},
      {"schema 2", jsonWith(rateReply(unconfiguredRateJson()), {"schemaVersion"}, Json(2)),
       jsonWith(statusReply(costStatusJson("applied")), {"schemaVersion"}, Json(2)),
       "Invalid workforce costing scope"},
      {"no schema version", jsonWithout(rateReply(unconfiguredRateJson()), {"schemaVersion"}),
       jsonWithout(statusReply(costStatusJson("applied")), {"schemaVersion"}),
       "Invalid workforce costing scope"},
      {"the schema version as a text",
       jsonWith(rateReply(unconfiguredRateJson()), {"schemaVersion"}, Json("1")),
       jsonWith(statusReply(costStatusJson("applied")), {"schemaVersion"}, Json("1")),
       "Invalid workforce costing scope"},
      {"subject missing", jsonWithout(rateReply(unconfiguredRateJson()), {"workerId"}),
       jsonWithout(statusReply(costStatusJson("applied")), {"timeEntryId"}),
       "Invalid workforce costing scope"},
      {"not an object", Json::array({}), Json("x"), "Invalid workforce costing response"},
      {"record missing", jsonWithout(rateReply(unconfiguredRateJson()), {"rate"}),
       jsonWithout(statusReply(costStatusJson("applied")), {"costStatus"}),
       "Invalid workforce costing value"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row keeps the handlers and recorded calls of one row out of the next.
    talvaris::testing::StoreTestWorld world;
    // One call per kind of subject is enough here, because setRate and status go through the same
    // reply check as these two.
    world.fake->onRpc("get_my_workforce_cost_rate",
                      [reply = row.rateReply](const Json&, const auto&) { return reply; });
    world.fake->onRpc("reconcile_my_workforce_time_cost",
                      [reply = row.statusReply](const Json&, const auto&) { return reply; });
    SupabaseWorkforceCostStore store(world.client);
    // The "matching" row expects an empty text, which stands for a call that did not fail; it
    // shows that the undamaged replies are accepted and that the other rows fail through their
    // damage alone.
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.rate(OrganizationId::require(kOrg), workforce::WorkerId::require(kWorker))),
              row.error);
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.reconcile(OrganizationId::require(kOrg), timeIdOf(), 1, 1, "r")),
              row.error);
  }
}

// Fixes the failure type to costs::CostsFailure, so the outcomes below need to name only the code.
FaultOutcome failsWithCostsCode(std::string code) {
  return talvaris::testing::failsWithCode<costs::CostsFailure>(std::move(code));
}

// Runs the same set of faults against all four calls, so that a method which stopped using the
// common error mapping would be found.
TEST(SupabaseWorkforceCostStore, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("get_my_workforce_cost_rate",
                    [](const Json&, const auto&) { return rateReply(unconfiguredRateJson()); });
  world.fake->onRpc("set_my_workforce_cost_rate",
                    [](const Json&, const auto&) { return rateReply(configuredRateJson(1, 4550, "PLN")); });
  world.fake->onRpc("get_my_workforce_time_cost_status",
                    [](const Json&, const auto&) { return statusReply(costStatusJson("applied")); });
  world.fake->onRpc("reconcile_my_workforce_time_cost",
                    [](const Json&, const auto&) { return statusReply(costStatusJson("applied")); });
  SupabaseWorkforceCostStore store(world.client);
  // Starts from faults that reach the caller unchanged, with the scope message for a foreign
  // reply, and then replaces the five that arrive as backend refusals. Missing privilege and an
  // expired token share "costs.access_denied", a serialization failure means a revision conflict,
  // and the server error and the invalid parameter have no row in the code table and so fall to
  // "costs.unconfirmed".
  const auto refusals = talvaris::testing::withOutcomes(
      talvaris::testing::passThroughFaults(
          FaultOutcome::throws<kit::FormatError>("Invalid workforce costing scope")),
      {{StoreFault::serverError, failsWithCostsCode("costs.unconfirmed")},
       {StoreFault::insufficientPrivilege, failsWithCostsCode("costs.access_denied")},
       {StoreFault::jwtExpired, failsWithCostsCode("costs.access_denied")},
       {StoreFault::serializationFailure, failsWithCostsCode("costs.revision_conflict")},
       {StoreFault::invalidParameter, failsWithCostsCode("costs.unconfirmed")}});
  // Each foreignReply is a valid reply except for its organization, so the scope check is the only
  // thing that can refuse it. The path must name the RPC that its call really uses, since the two
  // are written separately.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "rate",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_workforce_cost_rate",
         .foreignReply = rateReply(unconfiguredRateJson(), kOtherOrg),
         .call =
             [&] {
               // The calls return futures of different types; discard drops the value so that they
               // all fit the same call member. The lambdas hold the store by reference, which is
               // valid because it is declared before the matrix and outlives the run.
               return talvaris::testing::discard(
                   store.rate(OrganizationId::require(kOrg), workforce::WorkerId::require(kWorker)));
             }},
        refusals},
       {{.name = "setRate",
         .method = "POST",
         .path = "/rest/v1/rpc/set_my_workforce_cost_rate",
         .foreignReply = rateReply(configuredRateJson(1, 4550, "PLN"), kOtherOrg),
         .call =
             [&] {
               // The arguments only need to be well formed, as this test judges the failure and
               // leaves the body sent to the parameter test.
               return talvaris::testing::discard(store.setRate(OrganizationId::require(kOrg),
                                                               workforce::WorkerId::require(kWorker), 0, 4550,
                                                               "PLN", AmountBasis::net, "why", "r-1"));
             }},
        refusals},
       {{.name = "status",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_workforce_time_cost_status",
         .foreignReply = statusReply(costStatusJson("applied"), kOtherOrg),
         .call =
             [&] {
               return talvaris::testing::discard(store.status(OrganizationId::require(kOrg), timeIdOf()));
             }},
        refusals},
       {{.name = "reconcile",
         .method = "POST",
         .path = "/rest/v1/rpc/reconcile_my_workforce_time_cost",
         .foreignReply = statusReply(costStatusJson("applied"), kOtherOrg),
         .call =
             [&] {
               // The reply's organization is checked for a reconcile as for a read, so a foreign
               // answer to a writing call is not reported as success either.
               return talvaris::testing::discard(
                   store.reconcile(OrganizationId::require(kOrg), timeIdOf(), 2, 3, "r-2"));
             }},
        refusals}});
}

}  // namespace
}  // namespace talvaris::workforce_costs
