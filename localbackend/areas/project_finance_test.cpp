// The finance and materials area answers the finance and material adapters through the real client: the
// overview the readers accept, terms saved by revision and replayed by request id, the history by
// revision, the demo materials with their totals, the purchase list, deliveries, consumption beyond
// availability, corrections, and who may do what.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/money/money.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/modules/project_finance/data/supabase_project_finance_stores.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::localbackend {
namespace {

using project_finance::ProjectFinanceOverview;
using project_finance::ProjectFinanceTerms;
using project_finance::ProjectMaterialPage;

// Three kinds of test share these ids. The store tests build a signed-in world, call the finance
// or material store step by step and carry the revision they got back into the next command, so
// their steps must stay in order. The time test builds a new world for each table row, with its
// own changes to the seed. The rights test goes past the stores and sends raw call parameters as
// different callers, which is why ids exist here both as text and as typed values.
constexpr const char* kFinanceProject = "b2d4f6a8-0c1e-4000-8000-000000000001";
constexpr const char* kPipe = "c8e0a2b4-6d8f-4000-8000-000000000001";
constexpr const char* kValve = "c8e0a2b4-6d8f-4000-8000-000000000003";
const ProjectId kFinanceProjectId = ProjectId::require(kFinanceProject);
const project_finance::ProjectMaterialId kValveId = project_finance::ProjectMaterialId::require(kValve);
const OrganizationId kDemoOrgId = OrganizationId::require(demo::kOrganizationId);
// The demo's approved 480 minutes on the finance project.
constexpr const char* kApprovedTimeEntry = "6e8a0c2d-4f5b-4000-8000-000000000002";

// The number is padded to the twelve digits of a UUID's last group, so 1 gives an id ending in
// 000000000801. The result has 36 characters and a terminator, which fits the 40 bytes. Equal
// numbers give equal ids: a test repeats a number to ask for a replay and must take a new one for
// a new command.
std::string financeRequestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0e2c4a6b-8d1f-4a3c-9e5b-%012d", 800 + n);
  return text;
}

// The stores below are built from the client of the base class. C++ constructs the base before the
// members, so the client exists by the time they take it. The workforce area is left out of the
// list, and the first test relies on that when it expects no approved minutes.
struct ProjectFinanceAreaWorld : SignedInAreaWorld {
  ProjectFinanceAreaWorld()
      : SignedInAreaWorld({"accounts", "devices", "projects", "costs", "project_finance"}) {}
  // Lets world.failure() answer the code a ProjectFailure carries. Refusals of material commands
  // are read through the same type, so codes such as "materials.unit_locked" come out here too.
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<projects::ProjectFailure>(error);
  }
  const std::string org = demo::kOrganizationId;
  project_finance::SupabaseProjectFinanceStore finance{client};
  project_finance::SupabaseProjectMaterialStore materials{client};
};

// The expected numbers are those of the seeded project: terms at revision 2 and 4500000 minor
// units, which is 45,000.00 PLN. A change to the finance seed has to be followed here and in the
// tests that start from revision 2.
TEST(ProjectFinanceArea, TheOverviewOfTheDemoProjectPassesTheReader) {
  ProjectFinanceAreaWorld world;
  const ProjectFinanceOverview overview = world.await(world.finance.overview(kDemoOrgId, kFinanceProjectId));
  EXPECT_EQ(overview.terms.revision, 2);
  EXPECT_EQ(overview.terms.agreedAmount, kit::Money::ofMinor(4500000, kit::Currency::of("PLN")));
  EXPECT_EQ(overview.costsState, project_finance::FinanceSourceState::available);
  EXPECT_FALSE(overview.approvedMinutes);  // time tracking is not connected here
  // No cursor asks for the first page. It comes newest first, so of the two seeded revisions item
  // 0 is revision 2.
  const auto history = world.await(world.finance.history(std::nullopt, kDemoOrgId, kFinanceProjectId));
  ASSERT_EQ(history.items.size(), 2u);
  EXPECT_EQ(history.items[0].revision, 2);
}

// With the workforce area, the demo project's approved time shows: covered and unpriced add up to the
// approved minutes, a cost applied to an entry covers it, and a caller without "technicians.view" gets
// the time refused rather than counted as nothing.
TEST(ProjectFinanceArea, ApprovedTimeIsCoveredByTheCostsAppliedToIt) {
  // One case of the table: who signs in, what is changed in the seed beforehand, and the time
  // figures expected in the overview.
  struct Row {
    const char* name;
    const char* email;
    const char* password;
    bool applyCost;
    std::set<std::string> grants;  // of the member; none: as seeded
    project_finance::FinanceSourceState state;
    // For an available state, covered and unpriced must add up to approved, as in 480 + 540 =
    // 1020. For a refused state the three numbers are not compared.
    std::int64_t approved, covered, unpriced;
    const char* reason;
  };
  using State = project_finance::FinanceSourceState;
  // The second row prices the entry of 480 minutes, which leaves 1020 - 480 = 540 unpriced, so the
  // reason "time_unpriced" stays. The third row takes the time right from the member, and its
  // zeros are mere fillers.
  const Row rows[] = {
      {"the owner, nothing priced",
       "owner@demo.talvaris.test",
       "demo-owner-1",
       false,
       {},
       State::available,
       1020,
       0,
       1020,
       "time_unpriced"},
      {"the owner, one entry priced",
       "owner@demo.talvaris.test",
       "demo-owner-1",
       true,
       {},
       State::available,
       1020,
       480,
       540,
       "time_unpriced"},
      {"a member without the time right",
       "member@demo.talvaris.test",
       "demo-member-1",
       false,
       {"projects.view", "projects.finance_view"},
       State::accessDenied,
       0,
       0,
       0,
       "time_access_denied"},
  };
  // Each row gets its own world, so the cost added for the second row cannot reach the third.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Handed to the world's constructor below, so the changed rows are in place before the
    // overview is asked for. It holds the row by reference, which stays valid because the world
    // lives within the same turn of the loop.
    const auto prepare = [&row](kit::backend::testing::FakeBackend& backend) {
      if (row.applyCost) {
        // A seeded cost serves as the pattern, so the new one has the fields a cost entry needs
        // and just the differing ones are set. This takes at least one seeded cost; without one,
        // index 0 has nothing to give.
        kit::Json cost = selectRows(backend, "organization_costs", [](const kit::Json&) { return true; })[0];
        // The sourceRef is what ties the cost to the approved time entry. The 480 covered minutes
        // of the second row are expected through this link, while targetRef is cleared further
        // down.
        kit::Json entry = kit::JsonObjectBuilder(cost["entry"])
                              .set("sourceRef", kit::Json{{"namespace", "workforce_time"},
                                                          {"subjectId", kApprovedTimeEntry},
                                                          {"sourceRevision", 1},
                                                          {"costingRevision", 1},
                                                          {"state", "applied"}})
                              .build();
        // The new id is written twice, as the row's id and as the costId within the entry.
        // Changing just one would leave the entry naming the cost it was copied from.
        appendRow(backend, "organization_costs",
                  kit::Json{{"id", "d0000000-0000-4000-8000-000000000991"},
                            {"organization_id", demo::kOrganizationId},
                            {"entry", kit::JsonObjectBuilder(entry)
                                          .set("costId", "d0000000-0000-4000-8000-000000000991")
                                          .set("targetRef", nullptr)
                                          .build()}});
      }
      // An empty set means that the seeded rights stay as they are, which is what the owner rows
      // want.
      if (!row.grants.empty())
        grantTheMemberOnly(backend, "technicians.view", {row.grants.begin(), row.grants.end()}, 980);
    };
    // Unlike the fixture above, this list includes "workforce", so the project has approved time
    // to report.
    SignedInAreaWorld world({"accounts", "devices", "projects", "costs", "workforce", "project_finance"},
                            row.email, row.password, prepare);
    project_finance::SupabaseProjectFinanceStore finance{world.client};
    const ProjectFinanceOverview overview = world.await(finance.overview(kDemoOrgId, kFinanceProjectId));
    EXPECT_EQ(overview.timeState, row.state);
    // The two outcomes are checked differently: available time must give all three figures, while
    // refused time must leave the approved minutes absent. A zero there would read as no time
    // worked.
    if (row.state == State::available) {
      EXPECT_EQ(overview.approvedMinutes, kit::BigInteger(row.approved));
      EXPECT_EQ(overview.coveredMinutes, kit::BigInteger(row.covered));
      EXPECT_EQ(overview.unpricedMinutes, kit::BigInteger(row.unpriced));
    } else {
      EXPECT_FALSE(overview.approvedMinutes);
    }
    // The reason is searched for rather than compared with the whole list, since an overview may
    // give further reasons next to it.
    EXPECT_NE(std::find(overview.reasons.begin(), overview.reasons.end(), row.reason),
              overview.reasons.end());
    // No row prices all of the time, so none is complete, and the overview must then hold back the
    // profit instead of giving one that is too high.
    EXPECT_FALSE(overview.complete);
    EXPECT_FALSE(overview.profit);
  }
}

// The project starts at terms revision 2. Saving on it gives 3, and sending that same request
// again must still answer 3: its expected revision 2 is behind by then, so without the replay by
// request id it would be a conflict. The next save expects 3 and gives 4, which also shows that
// the replay did not save a second time.
TEST(ProjectFinanceArea, TermsFollowTheRevisionAndReplayTheirRequest) {
  ProjectFinanceAreaWorld world;
  // With no amounts and no currency, the basis "unspecified" is accepted. The last payload of this
  // test shows that it is not once an amount is given.
  const kit::Json cleared{{"agreedAmountMinor", nullptr},
                          {"costBudgetMinor", nullptr},
                          {"currency", nullptr},
                          {"amountBasis", "unspecified"}};
  // Revision 1 is one behind the seeded 2, so the command is refused and the terms stay at 2 for
  // the next step.
  EXPECT_EQ(
      world.failure(world.finance.setTerms(1, kDemoOrgId, cleared, kFinanceProjectId, financeRequestIdOf(1))),
      "projects.revision_conflict");
  const ProjectFinanceTerms saved =
      world.await(world.finance.setTerms(2, kDemoOrgId, cleared, kFinanceProjectId, financeRequestIdOf(2)));
  EXPECT_EQ(saved.revision, 3);
  EXPECT_FALSE(saved.hasAmount());
  // The same request again answers the same terms.
  EXPECT_EQ(
      world.await(world.finance.setTerms(2, kDemoOrgId, cleared, kFinanceProjectId, financeRequestIdOf(2)))
          .revision,
      3);
  // The terms have no currency now, and the overview is expected to give no total of known costs
  // and to call itself incomplete.
  const ProjectFinanceOverview overview = world.await(world.finance.overview(kDemoOrgId, kFinanceProjectId));
  EXPECT_FALSE(overview.complete);
  EXPECT_FALSE(overview.knownCosts);
  // A budget of 0 is a value of its own and differs from null, which means no budget. The overview
  // further down must bring it back as zero PLN, not as absent.
  const kit::Json priced{
      {"agreedAmountMinor", 1200000}, {"costBudgetMinor", 0}, {"currency", "PLN"}, {"amountBasis", "gross"}};
  EXPECT_EQ(
      world.await(world.finance.setTerms(3, kDemoOrgId, priced, kFinanceProjectId, financeRequestIdOf(3)))
          .revision,
      4);
  EXPECT_EQ(world.await(world.finance.overview(kDemoOrgId, kFinanceProjectId)).terms.costBudget,
            kit::Money(kit::Currency::of("PLN")));
  // Revision 4 is current and the request id is new, so what is left to refuse is the payload: an
  // amount of 5 without a net or gross basis.
  const kit::Json noBasis{{"agreedAmountMinor", 5},
                          {"costBudgetMinor", nullptr},
                          {"currency", "PLN"},
                          {"amountBasis", "unspecified"}};
  EXPECT_EQ(
      world.failure(world.finance.setTerms(4, kDemoOrgId, noBasis, kFinanceProjectId, financeRequestIdOf(4))),
      "projects.invalid_input");
}

// The valve figures follow from 14 required, 6 delivered and 6 used. At first nothing is available
// and 8 are short. Delivering 8 makes 14 delivered, so the shortage is 0 and 14 - 6 = 8 are
// available. Correcting that delivery to 0 returns to 6 delivered and a shortage of 8. Quantities
// are compared as canonical decimal text, which avoids floating-point rounding.
TEST(ProjectFinanceArea, MaterialsWithTheirTotalsThePurchaseListAndEvents) {
  ProjectFinanceAreaWorld world;
  const ProjectMaterialPage all =
      world.await(world.materials.list({.organizationId = kDemoOrgId, .projectId = kFinanceProjectId}));
  ASSERT_EQ(all.items.size(), 5u);
  EXPECT_EQ(all.items[0].available.canonical(), "15.5");
  EXPECT_EQ(all.items[0].shortage.canonical(), "40");
  EXPECT_EQ(all.items[3].overrun.canonical(), "2.25");
  const ProjectMaterialPage purchase = world.await(world.materials.list(
      {.organizationId = kDemoOrgId, .projectId = kFinanceProjectId, .purchaseOnly = true}));
  EXPECT_EQ(purchase.items.size(), 3u);  // pipe, valve, paste

  // Six valves delivered and six used: a seventh cannot be used.
  const auto valve = world.await(world.materials.get(kValveId, kDemoOrgId, kFinanceProjectId));
  // This command is also the pattern for the delivery below. It carries the valve's current
  // revision, so the refusal it gets is about the quantity.
  project_finance::ProjectMaterialEventCommand use{
      .command = "consumption",
      .expectedRevision = valve.revision,
      .materialId = kValveId,
      .organizationId = kDemoOrgId,
      .payload = kit::Json{{"quantity", "1"}, {"happenedOn", "2026-11-10"}},
      .projectId = kFinanceProjectId,
      .requestId = financeRequestIdOf(10)};
  EXPECT_EQ(world.failure(world.materials.eventCommand(use)), "materials.insufficient_quantity");
  // The copy keeps the expected revision, which still holds because the refused consumption
  // changed nothing. Command, payload and request id have to be replaced; a request id must stand
  // for one command.
  project_finance::ProjectMaterialEventCommand deliver = use;
  deliver.command = "delivery";
  deliver.payload = kit::Json{{"quantity", "8"}, {"happenedOn", "2026-11-10"}, {"notes", "Hurtownia"}};
  deliver.requestId = financeRequestIdOf(11);
  const auto delivered = world.await(world.materials.eventCommand(deliver));
  EXPECT_TRUE(delivered.material.shortage.isZero());
  EXPECT_EQ(delivered.material.available.canonical(), "8");
  // Correcting that delivery to zero leaves the six used valves covered.
  const project_finance::ProjectMaterialEventCommand correct{
      .command = "correct",
      .eventId = delivered.event.eventId,
      .expectedRevision = delivered.material.revision,
      .materialId = kValveId,
      .organizationId = kDemoOrgId,
      .payload = kit::Json{{"quantity", "0"}, {"reason", "Dostawa zwrócona"}},
      .projectId = kFinanceProjectId,
      .requestId = financeRequestIdOf(12)};
  const auto corrected = world.await(world.materials.eventCommand(correct));
  // A correction raises the revision of the event it names and adds no event of its own. That is
  // why the list below has three events: the two seeded ones and the delivery made here.
  EXPECT_EQ(corrected.event.revision, 2);
  EXPECT_EQ(corrected.material.shortage.canonical(), "8");
  const auto events =
      world.await(world.materials.events(std::nullopt, kValveId, kDemoOrgId, kFinanceProjectId));
  EXPECT_EQ(events.items.size(), 3u);
  const auto history =
      world.await(world.materials.history(std::nullopt, kValveId, kDemoOrgId, kFinanceProjectId));
  // The history comes newest first, so the command just given stands at the front.
  EXPECT_EQ(history.entries.front().command, "correct");
  // The unit of a material with events is locked.
  project_finance::ProjectMaterialCommand retype{
      .command = "update",
      .expectedRevision = corrected.material.revision,
      .materialId = kValveId,
      .organizationId = kDemoOrgId,
      .payload =
          kit::Json{
              {"name", "Zawór"}, {"requiredQuantity", "14"}, {"unitKey", "kg"}, {"sourceKind", "purchase"}},
      .projectId = kFinanceProjectId,
      .requestId = financeRequestIdOf(13)};
  // The revision sent is the current one, so the refusal comes from the new unit "kg" and not from
  // a conflict.
  EXPECT_EQ(world.failure(world.materials.command(retype)), "materials.unit_locked");
}

// Builds the parameters of a raw call: the two ids these calls share, then whatever the single
// call needs on top. A case for another organization has to write its parameters out itself.
kit::Json ofFinanceProject(kit::Json extra = kit::Json::object()) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", demo::kOrganizationId);
  params.set("project_id_input", kFinanceProject);
  for (const auto& [key, value] : extra.members()) params.set(std::string(key), value);
  return params.build();
}
// Expects revision 2, the seeded one. No list below has more than one accepted change of the
// terms, so the fixed number holds even if the cases of a list run one after another on the same
// rows.
kit::Json termsParams(int request) {
  return ofFinanceProject(kit::Json{{"expected_revision_input", 2},
                                    {"payload_input", kit::Json{{"agreedAmountMinor", nullptr},
                                                                {"costBudgetMinor", nullptr},
                                                                {"currency", nullptr},
                                                                {"amountBasis", "unspecified"}}},
                                    {"request_id_input", financeRequestIdOf(request)}});
}
// "create" needs no material id, revision 0 and a full payload. Other commands go to the pipe at
// its seeded revision 3 with an empty payload, which suits "archive"; an "update" would need the
// material's fields as well.
kit::Json materialCommandParams(const char* command, int request) {
  const bool create = std::string(command) == "create";
  return ofFinanceProject(kit::Json{{"material_id_input", create ? kit::Json(nullptr) : kit::Json(kPipe)},
                                    {"expected_revision_input", create ? 0 : 3},
                                    {"command_input", command},
                                    {"payload_input", create ? kit::Json{{"name", "Kolano"},
                                                                         {"requiredQuantity", "4"},
                                                                         {"unitKey", "piece"},
                                                                         {"sourceKind", "purchase"}}
                                                             : kit::Json::object()},
                                    {"request_id_input", financeRequestIdOf(request)}});
}
// The event id is null because a delivery makes a new event; a correction would name an existing
// one.
kit::Json deliveryParams(int request) {
  return ofFinanceProject(
      kit::Json{{"material_id_input", kPipe},
                {"expected_revision_input", 3},
                {"event_id_input", nullptr},
                {"command_input", "delivery"},
                {"payload_input", kit::Json{{"quantity", "2"}, {"happenedOn", "2026-11-12"}}},
                {"request_id_input", financeRequestIdOf(request)}});
}

// Keeps the arguments the rights cases have in common in one place, so that the lists differ just
// in the rights they name.
void grantFinanceMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  grantTheMemberOnly(backend, "projects.", keys, 970);
}

// A case gives a label, the caller, the call, its parameters and the expected code, with "none"
// for success. A caller who is not signed in gets PGRST301, a signed-in one without the right
// 42501. The request numbers 20 to 30 differ, so no case can be answered with the stored reply of
// another.
TEST(ProjectFinanceArea, OnlyStaffWithTheRightReachFinanceAndMaterials) {
  expectCalls({
      {"the overview: anonymous", "anonymous", "get_my_project_finance_overview", ofFinanceProject(),
       "PGRST301"},
      {"the overview: a stranger", "stranger", "get_my_project_finance_overview", ofFinanceProject(),
       "42501"},
      {"the overview: the portal customer", "portal", "get_my_project_finance_overview", ofFinanceProject(),
       "42501"},
      {"the overview: the owner", "owner", "get_my_project_finance_overview", ofFinanceProject(), "none"},
      {"the overview: another organization", "owner", "get_my_project_finance_overview",
       kit::Json{{"organization_id_input", demo::kSecondOrganizationId},
                 {"project_id_input", kFinanceProject}},
       "42501"},
      {"the terms: the portal customer", "portal", "apply_my_project_finance_terms", termsParams(20),
       "42501"},
      {"the terms: the owner", "owner", "apply_my_project_finance_terms", termsParams(21), "none"},
      {"the materials: the portal customer", "portal", "list_my_project_materials", ofFinanceProject(),
       "42501"},
      {"the materials: the owner", "owner", "list_my_project_materials", ofFinanceProject(), "none"},
      {"a delivery: the portal customer", "portal", "apply_my_project_material_event_command",
       deliveryParams(22), "42501"},
      {"a delivery: the owner", "owner", "apply_my_project_material_event_command", deliveryParams(23),
       "none"},
      {"a material's events: the portal customer", "portal", "list_my_project_material_events",
       ofFinanceProject(kit::Json{{"material_id_input", kPipe}, {"after_id_input", nullptr}}), "42501"},
      {"a material's events: the owner", "owner", "list_my_project_material_events",
       ofFinanceProject(kit::Json{{"material_id_input", kPipe}, {"after_id_input", nullptr}}), "none"},
      {"a material's history: a stranger", "stranger", "get_my_project_material_history",
       ofFinanceProject(kit::Json{{"material_id_input", kPipe}, {"before_revision_input", nullptr}}),
       "42501"},
      {"a material's history: the owner", "owner", "get_my_project_material_history",
       ofFinanceProject(kit::Json{{"material_id_input", kPipe}, {"before_revision_input", nullptr}}), "none"},
  });
  // Materials with projects.view; finance needs its own view and manage rights.
  expectCalls(
      {
          {"the materials: with projects.view", "member", "list_my_project_materials", ofFinanceProject(),
           "none"},
          {"the overview: without finance view", "member", "get_my_project_finance_overview",
           ofFinanceProject(), "42501"},
          {"the history: without finance view", "member", "get_my_project_finance_history",
           ofFinanceProject(kit::Json{{"before_revision_input", nullptr}}), "42501"},
          {"a delivery: without projects.manage", "member", "apply_my_project_material_event_command",
           deliveryParams(24), "42501"},
          {"a material: without projects.manage", "member", "apply_my_project_material_command",
           materialCommandParams("create", 25), "42501"},
          {"a material's history: with projects.view", "member", "get_my_project_material_history",
           ofFinanceProject(kit::Json{{"material_id_input", kPipe}, {"before_revision_input", nullptr}}),
           "none"},
      },
      [](kit::backend::testing::FakeBackend& backend) { grantFinanceMember(backend, {"projects.view"}); });
  // Seeing the finances does not include changing them: the same member reads the overview and is
  // refused the terms.
  expectCalls(
      {
          {"the overview: with finance view", "member", "get_my_project_finance_overview", ofFinanceProject(),
           "none"},
          {"the terms: without finance manage", "member", "apply_my_project_finance_terms", termsParams(26),
           "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantFinanceMember(backend, {"projects.view", "projects.finance_view"});
      });
  // Here the member may manage both materials and finances, and archiving is still refused because
  // it hangs on a right of its own.
  expectCalls(
      {
          {"the terms: with finance manage", "member", "apply_my_project_finance_terms", termsParams(27),
           "none"},
          {"a material: with projects.manage", "member", "apply_my_project_material_command",
           materialCommandParams("create", 28), "none"},
          {"archiving: without projects.archive", "member", "apply_my_project_material_command",
           materialCommandParams("archive", 29), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantFinanceMember(backend, {"projects.view", "projects.manage", "projects.finance_view",
                                     "projects.finance_manage"});
      });
  // The reverse of the last case above: "projects.archive" without "projects.manage" is enough to
  // archive.
  expectCalls({{"archiving: with projects.archive", "member", "apply_my_project_material_command",
                materialCommandParams("archive", 30), "none"}},
              [](kit::backend::testing::FakeBackend& backend) {
                grantFinanceMember(backend, {"projects.view", "projects.archive"});
              });
}

}  // namespace
}  // namespace talvaris::localbackend
