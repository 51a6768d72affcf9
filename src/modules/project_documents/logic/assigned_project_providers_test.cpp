// The assigned card's loader over scripted stores: who gets a card, staleness after each await, the scope
// check of the reply, and that it never reports a denial.
#include "src/modules/project_documents/logic/assigned_project_providers.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/modules/project_documents/testing/assigned_project_sources.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::project_documents {
namespace {

using namespace testing;

// Drives the card loader with scripted stores and switchable module, relation and context
// providers. A test sets up an AssignedWorld, scripts the store through answer() or onGet, and
// runs the provider through outcomeOf, which gives an empty string for a loaded card and otherwise
// the error's text. key() reads the active scope at the moment it is called, so the point at which
// a test builds its key decides which organization the key belongs to.
struct AssignedWorld
    : talvaris::testing::ProviderTestWorld<AssignedProjectTestSources, projects::ProjectFailure> {
  explicit AssignedWorld(const std::string& role = "member",
                         std::set<std::string> granted = {"projects.view_assigned"}) {
    act(projects::testing::projectContext(role), std::move(granted));
  }
  projects::ProjectScope scope() { return readScopeRecord(container); }
  AssignedProjectCardKey key(std::optional<ProjectDocumentId> afterDocument = {},
                             std::optional<std::string> afterWork = {}) {
    return AssignedProjectCardKey{.afterDocument = std::move(afterDocument),
                                  .afterWork = std::move(afterWork),
                                  .projectId = projectIdOf(1),
                                  .scope = scope()};
  }
  void answer(AssignedProjectCard card) {
    assigned->onGet = [card](const ScriptedAssignedProjectStore::Call&) {
      return kit::Future<AssignedProjectCard>::ready(card);
    };
  }
};

TEST(AssignedProjectCardLoader, GivesTheCardOnlyToAWorkerWhoMaySeeAssignedProjects) {
  // The owner row has no rights listed and still gets the card, so the role is enough there. The
  // customer row is the reverse: it holds the right and is refused because of the membership.
  const struct {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool projectsAllowed;
    bool relation;
    const char* outcome;
  } rows[] = {
      {"a member with projects.view_assigned", "member", {"projects.view_assigned"}, true, true, ""},
      {"an owner", "owner", {}, true, true, ""},
      {"a member with projects.view only", "member", {"projects.view"}, true, true, "projects.access_denied"},
      {"the projects module off",
       "member",
       {"projects.view_assigned"},
       false,
       true,
       "projects.access_denied"},
      {"the workforce module off",
       "member",
       {"projects.view_assigned"},
       true,
       false,
       "projects.access_denied"},
      {"a customer membership", "customer", {"projects.view_assigned"}, true, true, "projects.access_denied"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    AssignedWorld world(row.role, row.keys);
    // Both switches are set before the key is built and the load starts, so the loader sees the
    // row's values from its first read.
    world.container.read(world.moduleAllowed.notifier())->setState(row.projectsAllowed);
    world.container.read(world.relationAvailable.notifier())->setState(row.relation);
    world.answer(assignedCardOf());
    const bool allowed = std::string(row.outcome).empty();
    EXPECT_EQ(world.outcomeOf(assignedProjectCardProvider(world.key())), row.outcome);
    // A refusal must come before the store is asked, so denied rows expect no call at all, and
    // allowed rows exactly one.
    EXPECT_EQ(world.assigned->calls.size(), allowed ? 1u : 0u);
    EXPECT_TRUE(world.denials->empty());
  }
}

TEST(AssignedProjectCardLoader, AsksForTheScopesOrganizationAndBothCursors) {
  AssignedWorld world;
  world.answer(assignedCardOf());
  // Both cursors are given values, so one that was dropped or not passed on would show up in the
  // recorded call.
  EXPECT_EQ(world.outcomeOf(assignedProjectCardProvider(world.key(documentIdOf(7), std::string("w")))), "");
  ASSERT_EQ(world.assigned->calls.size(), 1u);
  const ScriptedAssignedProjectStore::Call& call = world.assigned->calls[0];
  EXPECT_EQ(call.organizationId, kOrg);
  EXPECT_EQ(call.projectId, projectIdOf(1));
  EXPECT_EQ(call.afterDocument, documentIdOf(7));
  EXPECT_EQ(call.afterWork, "w");
}

TEST(AssignedProjectCardLoader, EndsStaleWhenTheScopeChangesDuringAnyAwait) {
  for (const char* awaited : {"module decision", "relation", "card"}) {
    SCOPED_TRACE(awaited);
    AssignedWorld world;
    // Taken before the switch, so it carries the old organization's scope. A key built afterwards
    // would be current and the load would not end stale.
    const AssignedProjectCardKey key = world.key();
    std::optional<kit::Completer<AssignedProjectCard>> card;
    // Holds back only the await named by this round. The card round needs no branch, because the
    // store's reply is held in each round.
    if (std::string(awaited) == "module decision") {
      *world.heldAccess = kit::Completer<ModuleAccessDecision>();
    } else if (std::string(awaited) == "relation") {
      *world.heldRelation = kit::Completer<bool>();
    }
    // The store callback keeps a copy of this completer, and completing the outer one later also
    // settles the future handed out from the copy.
    kit::Completer<AssignedProjectCard> held;
    world.assigned->onGet = [held](const ScriptedAssignedProjectStore::Call&) { return held.future(); };
    // The order matters: the context changes first, the loop lets the change spread while the load
    // is still suspended, and only then are the held answers given. Completing them earlier would
    // let the load finish under the old scope.
    const auto switchOrganization = [&] {
      world.container.read(world.context.notifier())
          ->setState(projects::testing::projectContext("member", kOtherOrg));
      world.loop.runUntilIdle();
      // These are empty unless this round filled them, hence the tests before completing.
      if (*world.heldAccess) (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
      if (*world.heldRelation) (*world.heldRelation)->complete(true);
      // Completed in each round, even when the load stopped before it reached the store.
      held.complete(assignedCardOf());
    };
    // The answers themselves are all favourable, so the stale error can only come from the scope
    // checks after the awaits.
    EXPECT_EQ(world.outcomeOf(assignedProjectCardProvider(key), switchOrganization),
              StaleActiveOrganizationContextException::text);
    EXPECT_TRUE(world.denials->empty());
  }
}

TEST(AssignedProjectCardLoader, RefusesACardOfAnotherProjectAndReportsNoBackendDenial) {
  AssignedWorld world;
  // The card belongs to the right organization but to project 2, while the key asks for project 1,
  // so only the project half of the check can refuse it.
  world.answer(AssignedProjectCard::fromJson(
      assignedCardJson({}, {}, nullptr, nullptr, operationalProjectJson(kOrg, 2))));
  EXPECT_EQ(world.outcomeOf(assignedProjectCardProvider(world.key())), "Assigned project scope mismatch");

  // A second world keeps the first script and its calls out of this case. Here the gates pass and
  // the store itself fails, and its error has to reach the reader unchanged with no denial
  // recorded.
  AssignedWorld refused;
  refused.assigned->onGet = [](const ScriptedAssignedProjectStore::Call&) {
    return kit::Future<AssignedProjectCard>::failed(
        std::make_exception_ptr(projects::ProjectFailure("projects.access_denied")));
  };
  EXPECT_EQ(refused.outcomeOf(assignedProjectCardProvider(refused.key())), "projects.access_denied");
  EXPECT_TRUE(refused.denials->empty());
}

TEST(AssignedProjectPorts, FailUntilTheCompositionBindsThem) {
  // Declared before the container so that it is destroyed after it.
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  // Caught by hand instead of with a throw macro so that the message can be compared as well. The
  // ADD_FAILURE line is reached only if the read returns.
  try {
    (void)container.read(assignedProjectStoreProvider);
    ADD_FAILURE() << "bound";
  } catch (const kit::StateError& error) {
    EXPECT_STREQ(error.what(), "Assigned project transport not bound");
  }
  // The provider is marked autoDispose, so the subscription is held in a variable to keep it in
  // use while the loop runs and the value is read.
  auto subscription =
      container.listen(assignedProjectRelationAvailableProvider, [](const auto*, const auto&) {});
  loop.runUntilIdle();
  const bool* available = container.read(assignedProjectRelationAvailableProvider).valueOrNull();
  // Must be an ASSERT, because the next line dereferences the pointer, which is null while there
  // is no value.
  ASSERT_NE(available, nullptr);
  EXPECT_FALSE(*available);
}

}  // namespace
}  // namespace talvaris::project_documents
