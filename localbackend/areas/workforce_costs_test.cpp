// The workforce costs area through the real adapter: the demo rates and cost statuses, a rate change with
// its expected revision and request-id replay, a reconcile that books one labour cost into the costs area
// per request id, and who may read and write (role, capabilities, tenant).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/modules/costs/data/supabase_costs_store.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/workforce/data/supabase_workforce_operations_store.h"
#include "src/modules/workforce_costs/data/supabase_workforce_cost_store.h"

namespace talvaris::localbackend {

namespace costing_area_test {
namespace {

// Drives rate, reconcile and time commands through the Supabase stores against a fake backend
// holding the demo data. A CostingAreaWorld signs in one account and opens three stores over one
// client: time commands go in through operations, rates and statuses through store, and the labour
// costs that result are read back through costs. Writes carry the revision they expect and a
// request id, so a test that means a new request must take a new number from requestIdOf. The
// tests build worlds of their own, and several lean on the same demo facts, such as the employee's
// rate standing at revision 3.
constexpr const char* kEmployee = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kCollaborator = "9a4b6c8d-1e2f-4a3b-8c5d-000000000002";
constexpr const char* kExternal = "9a4b6c8d-1e2f-4a3b-8c5d-000000000003";
constexpr const char* kPendingTime = "6e8a0c2d-4f5b-4000-8000-000000000001";
constexpr const char* kAppliedTime = "6e8a0c2d-4f5b-4000-8000-000000000002";
constexpr const char* kRateMissingTime = "6e8a0c2d-4f5b-4000-8000-000000000003";
constexpr const char* kUnavailableTime = "6e8a0c2d-4f5b-4000-8000-0000000000c1";

struct CostingAreaWorld : SignedInAreaWorld {
  explicit CostingAreaWorld(const char* email = "owner@demo.talvaris.test",
                            const char* password = "demo-owner-1",
                            const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {})
      : SignedInAreaWorld(
            {"accounts", "parties", "invitations", "projects", "costs", "workforce", "workforce_costs"},
            email, password, prepare) {}
  // The codes compared in these tests belong to CostsFailure, so an error is unpacked as that type
  // even when the call went to the workforce store.
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<costs::CostsFailure>(error);
  }
  const std::string org = demo::kOrganizationId;
  // Members are initialised in declaration order, so org has to stay above orgId. The stores take
  // the base's client, which exists by then.
  const OrganizationId orgId = OrganizationId::require(org);
  workforce_costs::SupabaseWorkforceCostStore store{client};
  costs::SupabaseCostsStore costs{client};
  workforce::SupabaseWorkforceOperationsStore operations{client};
};

// Pads n to twelve digits, so 11 ends in 000000000011. The prefix has 24 characters, which makes
// 36 plus the terminator and fits the buffer for any int. Equal numbers give equal ids, and that
// is what the replay checks rely on.
std::string requestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "7c1e3a5b-9d2f-4b6c-8e0a-%012d", n);
  return text;
}

// An empty key list is a valid case: the access test uses it for a member who is refused both the
// reads and the write.
void grantMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  grantTheMemberJust(backend, keys, 990);
}

// Counts the source-owned costs among the listed items. Callers take the count before their
// commands and compare the difference, so costs already booked in the demo data do not disturb the
// result.
int workTimeCosts(CostingAreaWorld& world) {
  int count = 0;
  for (const auto& cost : world.await(world.costs.list(world.orgId, std::nullopt, false, std::nullopt)).items)
    count += cost.isSourceOwned() ? 1 : 0;
  return count;
}

TEST(WorkforceCostsArea, TheDemoRatesAndStatusesReadThroughTheStore) {
  CostingAreaWorld world;
  const auto employee = world.await(world.store.rate(world.orgId, workforce::WorkerId::require(kEmployee)));
  EXPECT_TRUE(employee.configured());
  // Revision 3 is passed as the expected rate revision by the reconcile and access tests below; a
  // different demo revision would turn their successes into conflicts.
  EXPECT_EQ(employee.revision, 3);
  EXPECT_EQ(employee.hourly, kit::Money::ofMinor(4500, kit::Currency::of("PLN")));
  EXPECT_EQ(employee.amountBasis, AmountBasis::net);
  // The collaborator starts without a rate. The rate-change test needs this for its expected
  // revision 0, and the approval test for its rate_missing step.
  EXPECT_FALSE(
      world.await(world.store.rate(world.orgId, workforce::WorkerId::require(kCollaborator))).configured());
  EXPECT_EQ(world.await(world.store.rate(world.orgId, workforce::WorkerId::require(kExternal))).amountBasis,
            AmountBasis::gross);

  struct Row {
    const char* time;
    const char* state;
    bool available;
  };
  // State and availability are checked apart: an entry with no rate or no approval is still
  // available, and just the unavailable one is not.
  const Row rows[] = {{kAppliedTime, "applied", true},
                      {kRateMissingTime, "rate_missing", true},
                      {kUnavailableTime, "unavailable", false},
                      {kPendingTime, "not_approved", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    const auto status =
        world.await(world.store.status(world.orgId, workforce::WorkforceTimeEntryId::require(row.time)));
    EXPECT_EQ(status.state, row.state);
    EXPECT_EQ(status.available, row.available);
  }
  const auto applied =
      world.await(world.store.status(world.orgId, workforce::WorkforceTimeEntryId::require(kAppliedTime)));
  // 360.00 PLN is what 480 minutes cost at 45.00 PLN an hour, the same figure the correction step
  // reaches further down.
  EXPECT_EQ(applied.amount, kit::Money::ofMinor(36000, kit::Currency::of("PLN")));
  EXPECT_EQ(applied.currency, "PLN");
}

TEST(WorkforceCostsArea, ARateChangeNeedsTheRevisionItWasOpenedWithAndReplaysItsRequest) {
  CostingAreaWorld world;
  // A worker without a rate stands at revision 0, so expecting 1 is already a conflict. The next
  // call sends the same values with 0 and goes through.
  EXPECT_EQ(world.failure(world.store.setRate(world.orgId, workforce::WorkerId::require(kCollaborator), 1,
                                              5000, "PLN", AmountBasis::net, "Start", requestIdOf(1))),
            "costs.revision_conflict");
  const auto first =
      world.await(world.store.setRate(world.orgId, workforce::WorkerId::require(kCollaborator), 0, 5000,
                                      "PLN", AmountBasis::net, "Start", requestIdOf(2)));
  EXPECT_EQ(first.revision, 1);
  // The same request again answers the same rate; a new one at the old revision meets the conflict.
  EXPECT_EQ(world.await(world.store.setRate(world.orgId, workforce::WorkerId::require(kCollaborator), 0, 5000,
                                            "PLN", AmountBasis::net, "Start", requestIdOf(2))),
            first);
  EXPECT_EQ(world.failure(world.store.setRate(world.orgId, workforce::WorkerId::require(kCollaborator), 0,
                                              5100, "PLN", AmountBasis::net, "Again", requestIdOf(3))),
            "costs.revision_conflict");
  // The refused 5100 must not have been stored, so the hourly rate is still the 5000 of the
  // accepted request.
  EXPECT_EQ(world.await(world.store.rate(world.orgId, workforce::WorkerId::require(kCollaborator))).hourly,
            kit::Money::ofMinor(5000, kit::Currency::of("PLN")));
  // Revision 1 is the current one and the request id is new, so the missing amount basis is the
  // one thing left to refuse.
  EXPECT_EQ(
      world.failure(world.store.setRate(world.orgId, workforce::WorkerId::require(kCollaborator), 1, 5000,
                                        "PLN", AmountBasis::unspecified, "Start", requestIdOf(4))),
      "costs.unconfirmed");
}

TEST(WorkforceCostsArea, AReconcileBooksOneCostPerRequest) {
  CostingAreaWorld world;
  const int before = workTimeCosts(world);
  // A stale rate revision changes nothing.
  EXPECT_EQ(
      world.failure(world.store.reconcile(
          world.orgId, workforce::WorkforceTimeEntryId::require(kRateMissingTime), 3, 2, requestIdOf(10))),
      "costs.revision_conflict");
  // Same entry and same first revision as the refused call, but with rate revision 3 instead of 2.
  // The new request id keeps this from being taken for a repeat of that call.
  const auto status = world.await(world.store.reconcile(
      world.orgId, workforce::WorkforceTimeEntryId::require(kRateMissingTime), 3, 3, requestIdOf(11)));
  EXPECT_EQ(status.state, "applied");
  EXPECT_EQ(status.amount, kit::Money::ofMinor(40500, kit::Currency::of("PLN")));  // 540 min at 45.00 PLN / h
  EXPECT_EQ(
      world.await(world.store.reconcile(
          world.orgId, workforce::WorkforceTimeEntryId::require(kRateMissingTime), 3, 3, requestIdOf(11))),
      status);
  // Three calls so far, one refused, one accepted and one replayed, must add a single cost. Equal
  // statuses alone would not show a second booking.
  EXPECT_EQ(workTimeCosts(world), before + 1);
  // Applied and unavailable entries are not completed again.
  EXPECT_EQ(
      world.failure(world.store.reconcile(
          world.orgId, workforce::WorkforceTimeEntryId::require(kRateMissingTime), 3, 3, requestIdOf(12))),
      "costs.revision_conflict");
  EXPECT_EQ(
      world.failure(world.store.reconcile(
          world.orgId, workforce::WorkforceTimeEntryId::require(kUnavailableTime), 2, 3, requestIdOf(13))),
      "costs.revision_conflict");
  // Counted again because a refusal could still have left a cost behind.
  EXPECT_EQ(workTimeCosts(world), before + 1);
}

// The amounts of the work-time costs booked for one time entry.
std::vector<std::int64_t> bookedFor(CostingAreaWorld& world, const char* timeId) {
  // Collects the amounts one by one instead of summing them: a correction that booked a second
  // cost would show as 33750 and 36000, not as the single 36000 expected. The source-owned test
  // comes first in the condition, so sourceRef is dereferenced just for such costs.
  std::vector<std::int64_t> amounts;
  for (const auto& cost : world.await(world.costs.list(world.orgId, std::nullopt, false, std::nullopt)).items)
    if (cost.isSourceOwned() && (*cost.sourceRef)["subjectId"].asString() == timeId)
      amounts.push_back(*cost.amount.minorInt64());
  return amounts;
}

TEST(WorkforceCostsArea, ApprovingOrCorrectingTimeCostsItWithTheRateOfThatMoment) {
  struct Step {
    const char* name;
    const char* command;
    const char* time;
    std::int64_t revision;
    std::int64_t minutes;
    const char* state;
    std::optional<std::int64_t> amount;
    std::vector<std::int64_t> booked;
  };
  // The steps share one world and their order matters: the correction expects revision 2, which
  // the approval before it produced from revision 1. The amounts are minutes times 4500 over 60,
  // so 450 gives 33750 and 480 gives 36000.
  const Step steps[] = {
      {"450 min of the employee at 45.00 PLN / h",
       "approve",
       kPendingTime,
       1,
       450,
       "applied",
       33750,
       {33750}},
      {"corrected to 480 min: the same cost, the new amount",
       "correct",
       kPendingTime,
       2,
       480,
       "applied",
       36000,
       {36000}},
      {"the collaborator has no rate",
       "approve",
       "6e8a0c2d-4f5b-4000-8000-000000000005",
       1,
       1440,
       "rate_missing",
       std::nullopt,
       {}},
  };
  CostingAreaWorld world;
  const int before = workTimeCosts(world);
  // Raised before each use, so the steps send ids 301, 302 and 303 and none is answered as a
  // replay of another.
  int n = 300;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    kit::Json payload{{"minutes", step.minutes}, {"description", "Wymiana palnika"}};
    // Just a correction carries a reason. The command is wrapped in a string because comparing two
    // char pointers would compare addresses.
    if (std::string(step.command) == "correct")
      payload = kit::JsonObjectBuilder(payload).set("reason", "Dojazd").build();
    (void)world.await(world.operations.timeCommand(step.command, step.revision, world.orgId, payload,
                                                   requestIdOf(++n),
                                                   workforce::WorkforceTimeEntryId::require(step.time)));
    const auto status =
        world.await(world.store.status(world.orgId, workforce::WorkforceTimeEntryId::require(step.time)));
    EXPECT_EQ(status.state, step.state);
    // An absent amount is compared as an empty optional, so the step without a rate fails if a
    // zero amount is reported in its place.
    EXPECT_EQ(status.amount ? status.amount->minorInt64() : std::nullopt, step.amount);
    EXPECT_EQ(bookedFor(world, step.time), step.booked);
  }
  // Three commands leave one new cost: the approval books it, the correction changes its amount,
  // and the entry without a rate books nothing.
  EXPECT_EQ(workTimeCosts(world), before + 1);
}

TEST(WorkforceCostsArea, WhoMayReadAndWrite) {
  struct Row {
    const char* name;
    const char* email;
    const char* password;
    std::function<void(kit::backend::testing::FakeBackend&)> prepare;
    // The expected failure code of both reads, and below it that of the rate change; an empty text
    // means the call must succeed.
    const char* read;
    const char* write;
  };
  const Row rows[] = {
      {"the owner", "owner@demo.talvaris.test", "demo-owner-1", {}, "", ""},
      {"a member with both views and both manages", "member@demo.talvaris.test", "demo-member-1",
       [](auto& b) {
         grantMember(b, {"costs.view", "technicians.view", "costs.manage", "technicians.manage"});
       },
       "", ""},
      {"a member with both views only", "member@demo.talvaris.test", "demo-member-1",
       [](auto& b) {
         grantMember(b, {"costs.view", "technicians.view"});
       },
       "", "costs.access_denied"},
      {"a member with costs.view only", "member@demo.talvaris.test", "demo-member-1",
       [](auto& b) {
         // Holds both manage keys but not technicians.view: the reads are refused while the rate
         // change still passes, so reading and writing are judged on separate keys.
         grantMember(b, {"costs.view", "costs.manage", "technicians.manage"});
       },
       "costs.access_denied", ""},
      {"a member without keys", "member@demo.talvaris.test", "demo-member-1",
       [](auto& b) { grantMember(b, {}); }, "costs.access_denied", "costs.access_denied"},
      {"a portal customer",
       "portal@demo.talvaris.test",
       "demo-portal-1",
       {},
       "costs.access_denied",
       "costs.access_denied"},
      {"the platform operator",
       "operator@demo.talvaris.test",
       "demo-operator-1",
       {},
       "costs.access_denied",
       "costs.access_denied"},
  };
  int n = 100;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row keeps the employee's rate at revision 3. In a shared one the first
    // accepted change would move it on, and later rows would meet a conflict instead of their
    // access result.
    CostingAreaWorld world(row.email, row.password, row.prepare);
    EXPECT_EQ(world.failure(world.store.rate(world.orgId, workforce::WorkerId::require(kEmployee))),
              row.read);
    EXPECT_EQ(world.failure(
                  world.store.status(world.orgId, workforce::WorkforceTimeEntryId::require(kAppliedTime))),
              row.read);
    EXPECT_EQ(world.failure(world.store.setRate(world.orgId, workforce::WorkerId::require(kEmployee), 3, 6500,
                                                "PLN", AmountBasis::gross, "Nowa", requestIdOf(++n))),
              row.write);
  }
}

TEST(WorkforceCostsArea, AnotherOrganizationsCallsAreRefused) {
  CostingAreaWorld world;
  const OrganizationId other = OrganizationId::require("00000000-0000-4000-8000-00000000ffff");
  EXPECT_EQ(world.failure(world.store.rate(other, workforce::WorkerId::require(kEmployee))),
            "costs.access_denied");
  // The entry and both revisions are those of the reconcile that succeeds above, so the foreign
  // organization is what gets it refused.
  EXPECT_EQ(world.failure(world.store.reconcile(
                other, workforce::WorkforceTimeEntryId::require(kRateMissingTime), 3, 3, requestIdOf(200))),
            "costs.access_denied");
}

}  // namespace
}  // namespace costing_area_test

}  // namespace talvaris::localbackend
