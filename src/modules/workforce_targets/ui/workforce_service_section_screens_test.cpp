// The work order's workforce section as its readers meet it: the whole workforce for a reader, the own
// assignments and time for a self-service member with a worker card, nothing for anyone else, writes only
// while both modules allow them, and a failed workforce decision shown as unavailable.
#include "src/modules/workforce_targets/ui/workforce_service_section.h"

#include <gtest/gtest.h>

#include "kit/ui/builder.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/modules/workforce/testing/workforce_screen_world.h"

namespace talvaris::workforce_targets {
namespace {

using workforce::WorkerRoleCard;
using workforce::WorkforceScope;
using workforce::testing::kOrg;
using workforce::testing::WorkforceScreens;

// Runs the section in a scripted workforce screen and checks both what appears and which queries
// were sent. The first test goes through a table of rights and module decisions, each case in a
// new screen world, so recorded queries belong to that case alone. The second checks that the
// order id reaches the query in its trimmed form, and the third fixes the two keys of the section.
// Settings are put on the world before start, which builds the screen.
constexpr const char* kWorkOrder = "6a2f8c1e-9b3d-4e7a-8c5f-1d2e3f4a5b61";

// The outcomes exclude one another: each of the last three has its own marker widget, and nothing
// means that none of the three is there.
enum class Shown { nothing, whole, own, unavailable };

TEST(ServiceWorkforceSection, ShowsTheWorkforceByTheReadersRightsAndBothModules) {
  const WorkerRoleCard card =
      WorkerRoleCard::fromJson(workforce::testing::roleCardJson(3), OrganizationId::require(kOrg));
  struct Case {
    const char* name;
    std::string role;
    std::set<std::string> keys;
    // The two levels differ: an empty outer value leaves the fake's own answer in place, while an
    // outer value holding an empty inner one makes it answer that the member has no card.
    std::optional<std::optional<WorkerRoleCard>> self;  // the member's own card, when asked
    std::set<std::string> readOnly;
    std::set<std::string> denied;
    std::set<std::string> failed;
    Shown shown;
    bool writable;
  };
  // The owner cases list no keys and still expect the whole workforce, so there the right comes
  // from the role. The member cases have just the keys they name.
  const std::vector<Case> cases{
      {"a reader sees the whole workforce", "owner", {}, std::nullopt, {}, {}, {}, Shown::whole, true},
      {"self-service sees their own",
       "member",
       {"technicians.self_service"},
       card,
       {},
       {},
       {},
       Shown::own,
       true},
      {"self-service without a card sees nothing",
       "member",
       {"technicians.self_service"},
       std::optional<WorkerRoleCard>{},
       {},
       {},
       {},
       Shown::nothing,
       false},
      {"no workforce right", "member", {}, std::nullopt, {}, {}, {}, Shown::nothing, false},
      {"workforce read-only", "owner", {}, std::nullopt, {"technicians"}, {}, {}, Shown::whole, false},
      {"work orders read-only",
       "owner",
       {},
       std::nullopt,
       {"machine_service_work_orders"},
       {},
       {},
       Shown::whole,
       false},
      {"work orders denied",
       "owner",
       {},
       std::nullopt,
       {},
       {"machine_service_work_orders"},
       {},
       Shown::whole,
       false},
      {"workforce denied", "owner", {}, std::nullopt, {}, {"technicians"}, {}, Shown::nothing, false},
      {"workforce decision failed",
       "owner",
       {},
       std::nullopt,
       {},
       {},
       {"technicians"},
       Shown::unavailable,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkforceScreens app;
    app.startKeys = c.keys;
    app.readOnlyModules = c.readOnly;
    app.deniedModules = c.denied;
    app.failedModules = c.failed;
    // Unwraps the outer level only, so an empty inner card is passed on as the answer.
    if (c.self) app.operations->selfResults.fallback = *c.self;
    app.start(
        [](const WorkforceScope&) -> kit::ui::WidgetPtr {
          return kit::ui::make<kit::ui::Builder>([](kit::ui::BuildContext& context) {
            const ScopeRecord scope = readScopeRecord(kit::ui::providerContainerOf(context));
            return workforceServiceSection().builder(context, WorkOrderId::require(kWorkOrder), scope);
          });
        },
        c.role);
    // Comparing has() with the expected outcome checks absence as well as presence: a case for own
    // also fails if the whole section appears.
    EXPECT_EQ(app.has("workforce-work-target"), c.shown == Shown::whole);
    EXPECT_EQ(app.has("service-workforce-own"), c.shown == Shown::own);
    EXPECT_EQ(app.has("service-workforce-unavailable"), c.shown == Shown::unavailable);
    if (c.shown == Shown::whole || c.shown == Shown::own) {
      // back() on an empty vector is undefined, so this has to stop the test and not merely record
      // a failure.
      ASSERT_FALSE(app.operations->assignmentQueries.empty());
      const workforce::WorkforceOperationsQuery& query = app.operations->assignmentQueries.back();
      ASSERT_TRUE(query.target.has_value());
      EXPECT_EQ(query.target->ns, "machine_service_work_orders");
      EXPECT_EQ(query.target->subjectId, kWorkOrder);
      // A reader of the whole workforce must send no worker filter; a self-service member must
      // send the id from their own card.
      EXPECT_EQ(query.workerId, c.shown == Shown::own
                                    ? std::optional<std::string>(card.worker.workerId.value())
                                    : std::nullopt);
      // One add button is enough when writing is allowed, while a read-only case must show neither
      // of them.
      EXPECT_EQ(app.has("worker-assignment-add") || app.has("worker-time-add"), c.writable);
    } else {
      // A section that shows no workforce must not have asked for its assignments either.
      EXPECT_TRUE(app.operations->assignmentQueries.empty());
    }
  }
}

// The order's id is read where its text enters (the details route; a blank one shows the order as
// unavailable there, WorkOrderDetailsPage's table), and the section asks for the id it was given.
TEST(ServiceWorkforceSection, AsksForTheOrderTheRouteRead) {
  struct Row {
    const char* name;
    std::string routeText;
  };
  // The second row wraps the same id in two leading spaces and a newline; both rows expect the
  // bare id in the query.
  const Row rows[] = {{"the order", kWorkOrder}, {"a padded order", std::string("  ") + kWorkOrder + "\n"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    // Parsed once outside the widget and captured by value, as the details route does with its
    // text, so the builder gets an id and not raw text.
    const WorkOrderId workOrderId = WorkOrderId::require(row.routeText);
    app.start([workOrderId](const WorkforceScope&) -> kit::ui::WidgetPtr {
      return kit::ui::make<kit::ui::Builder>([workOrderId](kit::ui::BuildContext& context) {
        const ScopeRecord scope = readScopeRecord(kit::ui::providerContainerOf(context));
        return workforceServiceSection().builder(context, workOrderId, scope);
      });
    });
    EXPECT_TRUE(app.has("workforce-work-target"));
    ASSERT_FALSE(app.operations->assignmentQueries.empty());
    EXPECT_EQ(app.operations->assignmentQueries.back().target->subjectId, kWorkOrder);
  }
}

// The keys are compared with literal text, because the section takes its module key from a
// function and a change there would otherwise pass unnoticed.
TEST(ServiceWorkforceSection, IsTheWorkOrderPagesTechniciansSection) {
  const work_orders::WorkOrderDetailsSection section = workforceServiceSection();
  EXPECT_EQ(section.key, "service_workforce");
  EXPECT_EQ(section.requiredModuleKey, ModuleKey("technicians"));
}

}  // namespace
}  // namespace talvaris::workforce_targets
