// The costs area answers the costs adapter through the real client: the demo costs (standalone and on
// demo projects, PLN and EUR, one archived), exact text totals per group, pages after a cursor, history
// below a revision, commands replayed under their request id, and who may do what.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/costs/data/supabase_costs_store.h"
#include "src/modules/costs/model/costs_failure.h"

namespace talvaris::localbackend {

namespace {

using costs::CostEntry;
using costs::CostTargetRef;

// The demo project used as a target: three active costs are booked on it, and the summary test
// adds ten more.
constexpr const char* kBoilerRoom = "b2d4f6a8-0c1e-4000-8000-000000000001";
// Its history must hold exactly two entries, the create and the archive above it.
constexpr const char* kArchivedCost = "d4c6e8a0-2b4d-4000-8000-000000000006";
// A cost that comes from work time, used to show that the archive command refuses it even at
// revision 1.
constexpr const char* kWorkTimeCost = "d4c6e8a0-2b4d-4000-8000-000000000003";
// The history and archive calls aim at this cost. The archive calls expect revision 1, so the demo
// data must keep it there.
constexpr const char* kFuelCost = "d4c6e8a0-2b4d-4000-8000-000000000005";

// The costs are booked on projects and read by signed-in members, so the world loads those two
// areas beside the costs. The tests reach the backend through the store, or through expectCalls
// when the raw error code matters.
struct CostsAreaWorld : SignedInAreaWorld {
  CostsAreaWorld() : SignedInAreaWorld({"accounts", "projects", "costs"}) {}
  std::string failureName(std::exception_ptr error) const override {
    // Turns a thrown costs failure into its code, so a test can compare it with text such as
    // "costs.revision_conflict".
    return failureCodeOf<costs::CostsFailure>(error);
  }
  // Members are initialized in the order they are declared, so org has to stand before orgId,
  // which is built from it.
  const std::string org = demo::kOrganizationId;
  const OrganizationId orgId = OrganizationId::require(org);
  costs::SupabaseCostsStore store{client};
};

// The same number gives the same id, which is how a test replays a command; a new command needs a
// number not yet used in its test. For 1 the text ends in 000000000001.
std::string costRequestIdOf(int n) {
  char text[40];
  // The prefix has 24 characters and the padded number 12, so the 36 characters and the terminator
  // fit the 40 bytes.
  std::snprintf(text, sizeof text, "1f3d5b7a-9c2e-4b4d-8f6a-%012d", n);
  return text;
}

CostTargetRef boilerRoom() {
  return CostTargetRef{.namespaceName = "projects", .subjectId = kBoilerRoom};
}

// A payload the create command accepts, from which the refusal cases change one field at a time.
// Without a target the key is still sent, as an explicit null. Amounts are in minor units, so the
// default 1000 PLN is 10.00 zł.
kit::Json newCost(const std::optional<CostTargetRef>& target, std::int64_t amount = 1000,
                  const char* currency = "PLN") {
  return kit::Json{{"category", "material"},
                   {"description", "Zawory"},
                   {"occurredOn", "2026-12-01"},
                   {"amountMinor", amount},
                   {"amountBasis", "net"},
                   {"currency", currency},
                   {"targetRef", target ? target->toJson() : kit::Json(nullptr)}};
}

TEST(CostsArea, TheDemoCostsAreStandaloneAndOnProjectsInTwoCurrenciesWithOneArchived) {
  CostsAreaWorld world;
  // No target means the whole organization, and the false flag leaves archived costs out; the next
  // call differs in that flag alone.
  const auto active = world.await(world.store.list(world.orgId, std::nullopt, false, std::nullopt));
  const auto all = world.await(world.store.list(world.orgId, std::nullopt, true, std::nullopt));
  // The difference of one is the single archived demo cost.
  EXPECT_EQ(all.items.size(), active.items.size() + 1);
  std::set<std::string> currencies;
  int standalone = 0, booked = 0, fromWorkTime = 0;
  for (const CostEntry& cost : all.items) {
    currencies.insert(std::string(cost.amount.currency().code()));
    (cost.targetRef ? booked : standalone)++;
    fromWorkTime += cost.isSourceOwned() ? 1 : 0;
  }
  // Comparing whole sets also fails when a third currency turns up, which two separate lookups
  // would miss.
  EXPECT_EQ(currencies, (std::set<std::string>{"EUR", "PLN"}));
  // The lower bounds leave room for more demo costs, while the work time count below is exact.
  EXPECT_GE(standalone, 2);
  EXPECT_GE(booked, 2);
  EXPECT_EQ(fromWorkTime, 1);
  // The boiler room's costs and their labels.
  const auto project = world.await(world.store.list(world.orgId, boilerRoom(), false, std::nullopt));
  ASSERT_EQ(project.items.size(), 3u);
  for (const CostEntry& cost : project.items) EXPECT_EQ(cost.targetLabel(), "Modernizacja kotłowni");
  // An archived cost's history: created, then archived.
  const auto history =
      world.await(world.store.history(world.orgId, costs::CostId::require(kArchivedCost), std::nullopt));
  // ASSERT stops the test here when the size is wrong, so the indexing below can't run past the
  // end.
  ASSERT_EQ(history.items.size(), 2u);
  // History comes newest first, so the archive stands before the create.
  EXPECT_EQ(history.items[0].command, "archive");
  EXPECT_EQ(history.items[1].command, "create");
}

TEST(CostsArea, TheSummarySumsActiveCostsPerGroupExactlyAsText) {
  CostsAreaWorld world;
  // Ten costs of the maximum amount sum exactly, far past any 32-bit total.
  for (int i = 0; i < 10; ++i)
    world.await(world.store.command(world.orgId, std::nullopt, 0, costs::CostCommandKind::create,
                                    newCost(boilerRoom(), 999'999'999'999), costRequestIdOf(200 + i)));
  // Restricted to the boiler room, so costs elsewhere in the organization don't enter the expected
  // totals.
  const auto summary = world.await(world.store.summary(world.orgId, boilerRoom()));
  EXPECT_EQ(summary.targetRef, boilerRoom());
  // Each group becomes one entry: the key joins currency, basis and category, the value joins the
  // total and the number of costs. Totals are compared as text made from a 128-bit number, so no
  // rounding can hide a difference.
  std::map<std::string, std::string> totals;
  for (const auto& total : summary.totals)
    totals[total.currency + "-" + std::string(amountBasisWire(total.amountBasis)) + "-" +
           std::string(costs::wireValue(total.category))] =
        kit::int128Text(total.amount.minor()) + "/" + total.entryCount.toString();
  // Ten times 999999999999 is 9999999999990; the demo cost of 8645000 in the same group brings it
  // to 10000008644990 over 11 costs.
  EXPECT_EQ(totals["PLN-net-material"], "10000008644990/11");
  EXPECT_EQ(totals["PLN-net-labour"], "1240000/1");
  EXPECT_EQ(totals["PLN-gross-labour"], "512000/1");
  // Looking up a missing key with [] would add it with empty text, so a missing group fails in its
  // own comparison above, and this size catches a group nobody expected.
  EXPECT_EQ(totals.size(), 3u);
  // The organization's summary keeps EUR apart and leaves the archived cost out.
  const auto whole = world.await(world.store.summary(world.orgId, std::nullopt));
  bool eur = false;
  for (const auto& total : whole.totals) {
    eur = eur || total.currency == "EUR";
    // The archived demo cost is the one whose basis is not applicable, so a group with that basis
    // would mean that archived costs are being summed.
    EXPECT_FALSE(total.amountBasis == AmountBasis::notApplicable) << "the archived training is not summed";
  }
  EXPECT_TRUE(eur);
}

// Follows one cost through create, replay, conflict, correction and archive. Each step relies on
// the revision the step before it left behind, so the steps can't be reordered.
TEST(CostsArea, CommandsFollowRevisionsAndReplayUnderTheirRequestId) {
  CostsAreaWorld world;
  // A create names no cost and expects revision 0, since there is nothing yet to be at a revision.
  const CostEntry created =
      world.await(world.store.command(world.orgId, std::nullopt, 0, costs::CostCommandKind::create,
                                      newCost(std::nullopt), costRequestIdOf(1)));
  // Same request id and same payload: the answer has to be the cost already made, not a second
  // one.
  const CostEntry again =
      world.await(world.store.command(world.orgId, std::nullopt, 0, costs::CostCommandKind::create,
                                      newCost(std::nullopt), costRequestIdOf(1)));
  EXPECT_EQ(created.costId, again.costId);
  EXPECT_EQ(created.revision, 1);
  EXPECT_FALSE(created.targetRef);
  // What the next reader finds: the row in its organization, the entry at its revision.
  const auto stored = [&] { return storedRow(*world.backend, "organization_costs", created.costId.value()); };
  expectColumns(stored(), {{"organization_id", kit::Json(world.org)}});
  expectColumns(stored()["entry"], {{"revision", kit::Json(1)}, {"amountMinor", kit::Json(1000)}});
  EXPECT_EQ(selectRows(*world.backend, "organization_costs",
                       [&](const kit::Json& r) { return textOf(r, "id") == created.costId.value(); })
                .size(),
            1u);  // the replay stored nothing more
  kit::Json correction = newCost(std::nullopt, 2500, "EUR");
  // The correction goes out without the target key, unlike a create, which sends it even when it
  // is null.
  correction = kit::JsonObjectBuilder(correction).remove("targetRef").build();
  // The cost is at revision 1 and the command expects 0, so it must be refused and change nothing;
  // the next command still finds revision 1.
  EXPECT_EQ(world.failure(world.store.command(world.orgId, created.costId, 0, costs::CostCommandKind::update,
                                              correction, costRequestIdOf(2))),
            "costs.revision_conflict");
  // The corrected payload is the same as in the refused try, but it goes under a new request id
  // and with the current revision, which moves from 1 to 2.
  const CostEntry corrected = world.await(world.store.command(
      world.orgId, created.costId, 1, costs::CostCommandKind::update, correction, costRequestIdOf(3)));
  EXPECT_EQ(corrected.revision, 2);
  EXPECT_EQ(corrected.amount.currency().code(), "EUR");
  // The reply alone could be right while the table kept the old values, so the stored entry is
  // checked too.
  expectColumns(
      stored()["entry"],
      {{"revision", kit::Json(2)}, {"currency", kit::Json("EUR")}, {"amountMinor", kit::Json(2500)}});
  const CostEntry archived =
      world.await(world.store.command(world.orgId, created.costId, 2, costs::CostCommandKind::archive,
                                      kit::Json::object(), costRequestIdOf(4)));
  EXPECT_TRUE(archived.isArchived());
  expectColumns(stored()["entry"], {{"revision", kit::Json(3)}});
  EXPECT_TRUE(stored()["entry"]["archivedAt"].isString());
  // Revision 3 is the current one, so this refusal comes from the cost being archived and not from
  // a conflict.
  EXPECT_EQ(world.failure(world.store.command(world.orgId, created.costId, 3, costs::CostCommandKind::update,
                                              correction, costRequestIdOf(5))),
            "costs.invalid_input");
  const auto history = world.await(world.store.history(world.orgId, created.costId, std::nullopt));
  // Create, update and archive make three entries; the replay and the refused commands left none.
  ASSERT_EQ(history.items.size(), 3u);
  EXPECT_EQ(history.items[0].revision, 3);
  // The bound is exclusive: below 3 the newest entry is revision 2.
  const auto older = world.await(world.store.history(world.orgId, created.costId, 3));
  EXPECT_EQ(older.items.front().revision, 2);
  // A cost from work time is never changed here.
  EXPECT_EQ(world.failure(world.store.command(world.orgId, costs::CostId::require(kWorkTimeCost), 1,
                                              costs::CostCommandKind::archive, kit::Json::object(),
                                              costRequestIdOf(6))),
            "costs.invalid_input");
}

TEST(CostsArea, PagesFollowTheCursorToTheEnd) {
  CostsAreaWorld world;
  // With the seven demo costs this makes 62, too many for one page and few enough for two.
  for (int i = 0; i < 55; ++i)
    world.await(world.store.command(world.orgId, std::nullopt, 0, costs::CostCommandKind::create,
                                    newCost(std::nullopt), costRequestIdOf(300 + i)));
  // Ids are gathered over all pages, so a cost skipped at a page border leaves the set smaller
  // than 62.
  std::set<std::string> seen;
  std::optional<costs::CostId> cursor;
  int pages = 0;
  // The first request has no cursor, so the body has to run before the cursor is tested. The limit
  // of five ends the loop if the cursor never runs out.
  do {
    // Archived costs are included, because the expected count of seven demo costs contains the
    // archived one.
    const auto page = world.await(world.store.list(world.orgId, std::nullopt, true, cursor));
    for (const CostEntry& cost : page.items) seen.insert(cost.costId.value());
    cursor = page.nextCursor;
    ++pages;
  } while (cursor && pages < 5);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(seen.size(), 55u + 7u);
}

// Null target fields ask for the summary of the whole organization.
kit::Json ofOrganization() {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"target_namespace_input", nullptr},
                   {"target_id_input", nullptr}};
}
kit::Json listParams() {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"target_namespace_input", nullptr},
                   {"target_id_input", nullptr},
                   {"include_archived_input", false},
                   {"after_id_input", nullptr},
                   {"limit_input", 50}};
}
// No upper revision, so the history starts at the newest entry.
kit::Json historyParams() {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"cost_id_input", kFuelCost},
                   {"before_revision_input", nullptr},
                   {"limit_input", 50}};
}
// The defaults suit a create: a null cost and revision 0. Other commands pass both the cost and
// the revision they expect.
kit::Json commandParams(const char* command, kit::Json payload, const std::string& requestId,
                        const char* costId = nullptr, std::int64_t revision = 0) {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"cost_id_input", costId ? kit::Json(costId) : kit::Json(nullptr)},
                   {"expected_revision_input", revision},
                   {"command_input", command},
                   {"payload_input", std::move(payload)},
                   {"request_id_input", requestId}};
}
// Creates in the access test share request id 50, the id the last case there plants under another
// organization; change the two together.
kit::Json createParams(kit::Json payload = newCost(std::nullopt)) {
  return commandParams("create", std::move(payload), costRequestIdOf(50));
}
kit::Json archiveParams() {
  return commandParams("archive", kit::Json::object(), costRequestIdOf(51), kFuelCost, 1);
}

// The old costs grants go first, so the member ends up with exactly the listed keys and an empty
// list means no costs right at all. Adding before dropping would remove the new grants as well.
void grantTheMemberCosts(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  dropTheMemberGrants(backend, "costs.");
  addMemberGrants(backend, keys, 800);
}

TEST(CostsArea, OnlyStaffWithTheRightReachTheCosts) {
  // Each row gives a label, the caller, the RPC, its parameters and the expected code, with "none"
  // for success. A caller without a session gets PGRST301, a signed-in one without the right gets
  // 42501. An unknown cost also answers 42501, even to the owner. The last row expects revision 7
  // of a cost at revision 1, hence the conflict code 40001.
  expectCalls({
      {"the list: anonymous", "anonymous", "list_my_organization_costs", listParams(), "PGRST301"},
      {"the list: a stranger", "stranger", "list_my_organization_costs", listParams(), "42501"},
      {"the list: the portal customer", "portal", "list_my_organization_costs", listParams(), "42501"},
      {"the list: the owner", "owner", "list_my_organization_costs", listParams(), "none"},
      {"the summary: the portal customer", "portal", "get_my_organization_cost_summary", ofOrganization(),
       "42501"},
      {"the summary: the owner", "owner", "get_my_organization_cost_summary", ofOrganization(), "none"},
      {"the history: the portal customer", "portal", "get_my_organization_cost_history", historyParams(),
       "42501"},
      {"the history: an unknown cost", "owner", "get_my_organization_cost_history",
       kit::JsonObjectBuilder(historyParams())
           .set("cost_id_input", "d4c6e8a0-2b4d-4000-8000-000000000099")
           .build(),
       "42501"},
      {"creating: the portal customer", "portal", "apply_my_organization_cost_command", createParams(),
       "42501"},
      {"creating: the owner", "owner", "apply_my_organization_cost_command", createParams(), "none"},
      {"creating: a blank description", "owner", "apply_my_organization_cost_command",
       createParams(kit::JsonObjectBuilder(newCost(std::nullopt)).set("description", " ").build()), "22023"},
      {"creating: amount zero", "owner", "apply_my_organization_cost_command",
       createParams(newCost(std::nullopt, 0)), "23514"},
      {"creating: an unspecified basis", "owner", "apply_my_organization_cost_command",
       createParams(kit::JsonObjectBuilder(newCost(std::nullopt)).set("amountBasis", "unspecified").build()),
       "22023"},
      {"creating: 30 February", "owner", "apply_my_organization_cost_command",
       createParams(kit::JsonObjectBuilder(newCost(std::nullopt)).set("occurredOn", "2027-02-30").build()),
       "22008"},
      {"creating: on a project of another organization", "owner", "apply_my_organization_cost_command",
       createParams(newCost(
           CostTargetRef{.namespaceName = "projects", .subjectId = "b2d4f6a8-0c1e-4000-8000-000000000099"})),
       "22023"},
      {"creating: on another kind of target", "owner", "apply_my_organization_cost_command",
       createParams(newCost(CostTargetRef{.namespaceName = "workers", .subjectId = kBoilerRoom})), "22023"},
      {"archiving: an old revision", "owner", "apply_my_organization_cost_command",
       commandParams("archive", kit::Json::object(), costRequestIdOf(52), kFuelCost, 7), "40001"},
  });
  // A member reads with costs.view, creates and corrects with costs.manage, archives with costs.archive.
  expectCalls(
      {
          {"the list: without costs.view", "member", "list_my_organization_costs", listParams(), "42501"},
          {"creating: without costs.manage", "member", "apply_my_organization_cost_command", createParams(),
           "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) { grantTheMemberCosts(backend, {}); });
  // Viewing opens the list but neither of the two commands.
  expectCalls(
      {
          {"the list: with costs.view", "member", "list_my_organization_costs", listParams(), "none"},
          {"creating: with costs.view only", "member", "apply_my_organization_cost_command", createParams(),
           "42501"},
          {"archiving: with costs.view only", "member", "apply_my_organization_cost_command", archiveParams(),
           "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) { grantTheMemberCosts(backend, {"costs.view"}); });
  // Managing covers creating, yet archiving stays refused: it has its own right.
  expectCalls(
      {
          {"creating: with costs.manage", "member", "apply_my_organization_cost_command", createParams(),
           "none"},
          {"archiving: with costs.manage only", "member", "apply_my_organization_cost_command",
           archiveParams(), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantTheMemberCosts(backend, {"costs.view", "costs.manage"});
      });
  // Here the member has no costs.manage, so the success shows that archiving doesn't depend on it.
  expectCalls({{"archiving: with costs.archive", "member", "apply_my_organization_cost_command",
                archiveParams(), "none"}},
              [](kit::backend::testing::FakeBackend& backend) {
                grantTheMemberCosts(backend, {"costs.view", "costs.archive"});
              });
  // A request id of another organization is not this one's.
  expectCalls({{"a request id of another organization", "owner", "apply_my_organization_cost_command",
                createParams(), "22023"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // Plants the request id that createParams sends, but under the second
                // organization. The command must then be refused, not answered as a replay.
                appendRow(backend, "organization_cost_commands",
                          kit::Json{{"id", costRequestIdOf(50)},
                                    {"organization_id", demo::kSecondOrganizationId},
                                    {"command", "create"},
                                    {"reply", nullptr}});
              });
}

}  // namespace

}  // namespace talvaris::localbackend
