// The projects loaders and guards over in-memory stores and a settable acting context: the read guard,
// scripted staleness after each await, denial reporting once per failed load, the write guard while the
// module decision loads, and the category loader's scope check.
#include "src/modules/projects/logic/project_providers.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/testing/project_fakes.h"
#include "src/platform/pending_write.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::projects {
namespace {

using testing::kOrg;
using testing::kOtherOrg;
using testing::pageOf;
using testing::projectOf;

// Runs the project providers in a container whose acting context, module decision and store
// replies are set by each test. A test builds a world, queues or holds replies, takes a scope and
// compares the text that outcomeOf returns, then looks at the recorded store calls and denial
// reports. Order matters: scope() reads the context as it is at that moment, so a test about
// staleness must keep a scope from before the switch. The last test stands apart and drives
// PendingWrite without a world.
struct ProjectsWorld : talvaris::testing::ProviderTestWorld<testing::ProjectTestSources, ProjectFailure> {
  explicit ProjectsWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    setRole(role, std::move(granted));
  }
  void setRole(const std::string& role, std::set<std::string> granted = {}, const std::string& org = kOrg) {
    act(testing::projectContext(role, org), std::move(granted));
  }
  ProjectScope scope() { return readScopeRecord(container); }
};

TEST(ProjectReadGuard, LetsOwnersAndMembersWithTheViewCapabilityRead) {
  using Row = talvaris::testing::GuardRow;
  // The rows change one condition at a time: an owner passes with no keys, a member needs
  // projects.view and does not get it through projects.manage, and a module that is off refuses
  // even an owner.
  const Row rows[] = {
      {"an owner without keys", "owner", {}, true, ""},
      {"a member with projects.view", "member", {"projects.view"}, true, ""},
      {"a member without it", "member", {"projects.manage"}, true, "projects.access_denied"},
      {"an owner without the module", "owner", {}, false, "projects.access_denied"},
      {"a customer membership", "customer", {}, true, "projects.access_denied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProjectsWorld world(row.role, row.keys);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    // Replies are queued for the refused rows too, so a load that slipped past the guard would
    // succeed and show up as a wrong outcome.
    world.projects->getResults.push(projectOf(1));
    world.projects->listResults.push(pageOf({projectOf(1)}));
    const ProjectScope scope = world.scope();
    const bool allowed = std::string(row.outcome).empty();
    EXPECT_EQ(
        world.outcomeOf(projectDetailsProvider({testing::orgIdOf(kOrg), testing::projectIdOf(1), scope})),
        row.outcome);
    EXPECT_EQ(world.outcomeOf(projectPagesProvider({.scope = scope})), row.outcome);
    // A refusal has to come before the store is reached, hence zero calls and not merely a failed
    // result.
    EXPECT_EQ(world.projects->getCalls.size(), allowed ? 1u : 0u);
    EXPECT_EQ(world.projects->listCalls.size(), allowed ? 1u : 0u);
    // One report per failed load (two loads here), none for a customer's refusal in the same way.
    EXPECT_EQ(world.denials->size(), allowed ? 0u : 2u);
  }
}

TEST(ProjectDetailsLoader, RefusesAnotherOrganizationWithoutACall) {
  ProjectsWorld world("owner");
  // The key names kOtherOrg while the scope belongs to the default kOrg. The loader finds the
  // mismatch in its read callback, so no call is recorded, yet the refusal counts as a denial and
  // is reported once.
  EXPECT_EQ(world.outcomeOf(projectDetailsProvider(
                {testing::orgIdOf(kOtherOrg), testing::projectIdOf(1), world.scope()})),
            "projects.access_denied");
  EXPECT_TRUE(world.projects->getCalls.empty());
  EXPECT_EQ(world.denials->size(), 1u);
}

TEST(ProjectLoaders, EndStaleWithoutAReportWhenTheScopeChangesDuringAnyAwait) {
  // The organization switches while the module decision, the store call or (for pages) the list is awaited.
  for (const char* awaited : {"module decision", "get", "list"}) {
    SCOPED_TRACE(awaited);
    ProjectsWorld world("owner");
    const ProjectScope scope = world.scope();
    // Only the completer for the awaited step is filled; the other stays empty, so
    // switchOrganization completes just what this round holds back.
    std::optional<kit::Completer<OrganizationProject>> get;
    std::optional<kit::Completer<ProjectPageResult>> list;
    if (std::string(awaited) == "module decision") {
      *world.heldAccess = kit::Completer<ModuleAccessDecision>();
    } else if (std::string(awaited) == "get") {
      get = world.projects->getResults.hold();
    } else {
      list = world.projects->listResults.hold();
    }
    // The context changes first and the loop drains, and only then does the held reply arrive.
    // Completed the other way round, the load could finish while its scope was still current.
    const auto switchOrganization = [&] {
      world.container.read(world.context.notifier())->setState(testing::projectContext("owner", kOtherOrg));
      world.loop.runUntilIdle();
      if (*world.heldAccess) (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
      // The late replies carry the ids that were asked for, so the changed scope is the only
      // ground for refusing them.
      if (get) get->complete(projectOf(1));
      if (list) list->complete(pageOf({projectOf(1)}));
    };
    // The switch is passed in and not run beforehand, because the load has to be waiting when the
    // organization changes.
    const std::string outcome =
        std::string(awaited) == "list"
            ? world.outcomeOf(projectPagesProvider({.scope = scope}), switchOrganization)
            : world.outcomeOf(
                  projectDetailsProvider({testing::orgIdOf(kOrg), testing::projectIdOf(1), scope}),
                  switchOrganization);
    EXPECT_EQ(outcome, StaleActiveOrganizationContextException::text);
    EXPECT_TRUE(world.denials->empty());
  }
}

TEST(ProjectLoaders, RefuseAReplyForOtherIdsAsAScopeMismatch) {
  ProjectsWorld world("owner");
  // The details key below asks for project 1 and is answered with project 2. The page holds one
  // fitting row and one of kOtherOrg, which shows that a single foreign row refuses the whole
  // page.
  world.projects->getResults.push(projectOf(2));
  world.projects->listResults.push(pageOf({projectOf(1), projectOf(2, kOtherOrg)}));
  EXPECT_EQ(world.outcomeOf(
                projectDetailsProvider({testing::orgIdOf(kOrg), testing::projectIdOf(1), world.scope()})),
            "Projects scope mismatch");
  EXPECT_EQ(world.outcomeOf(projectPagesProvider({.scope = world.scope()})), "Projects scope mismatch");
  // A mismatch is a FormatError and not an access denial, so nothing is reported.
  EXPECT_TRUE(world.denials->empty());
}

TEST(ProjectLoaders, ReportABackendDenialOncePerFailedLoad) {
  // The member holds projects.view, so the local guard lets the load through and the denial below
  // comes from the store.
  ProjectsWorld world("member", {"projects.view"});
  // The failures are used in this order: the first load gets the denial, the load after the
  // invalidate gets the other code.
  world.projects->listResults.fail(ProjectFailure("projects.access_denied"));
  world.projects->listResults.fail(ProjectFailure("projects.unavailable"));
  const ProjectScope scope = world.scope();
  EXPECT_EQ(world.outcomeOf(projectPagesProvider({.scope = scope})), "projects.access_denied");
  EXPECT_EQ(world.denials->size(), 1u);
  // Makes the next read load again instead of returning the failure already held.
  world.container.invalidate(projectPagesProvider);
  EXPECT_EQ(world.outcomeOf(projectPagesProvider({.scope = scope})), "projects.unavailable");
  // Still 1: projects.unavailable is not a denial, and the earlier denial is not reported a second
  // time.
  EXPECT_EQ(world.denials->size(), 1u);
}

TEST(ProjectCanWrite, FollowsTheModuleDecisionTheCapabilityAndTheScope) {
  ProjectsWorld world("member", {"projects.manage"});
  // Kept for the whole test, so that it becomes the stale scope after the organization changes
  // below.
  const ProjectScope scope = world.scope();
  *world.heldAccess = kit::Completer<ModuleAccessDecision>();
  {
    // The subscription keeps the auto-disposed provider alive between the reads while the decision
    // is pending; the block ends it before the context is changed.
    auto sub = world.container.listen(projectCanWriteProvider({.archive = false, .scope = scope}),
                                      [](const bool*, const bool&) {});
    world.loop.runUntilIdle();
    // The member already has projects.manage, so the pending module decision alone makes this
    // false.
    EXPECT_FALSE(world.container.read(projectCanWriteProvider({.archive = false, .scope = scope})));
    (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
    world.loop.runUntilIdle();
    EXPECT_TRUE(world.container.read(projectCanWriteProvider({.archive = false, .scope = scope})));
    // Same scope and same allowed module, but projects.archive was not granted.
    EXPECT_FALSE(world.container.read(projectCanWriteProvider({.archive = true, .scope = scope})));
  }
  world.heldAccess->reset();
  // The new organization grants both capabilities, so the false that follows can only come from
  // the old scope; the same context with a fresh scope gives true.
  world.setRole("member", {"projects.manage", "projects.archive"}, kOtherOrg);
  EXPECT_FALSE(world.container.read(projectCanWriteProvider({.archive = false, .scope = scope})));
  EXPECT_TRUE(world.container.read(projectCanWriteProvider({.archive = true, .scope = world.scope()})));
}

TEST(ProjectCategoriesLoader, RefusesAListOfAnotherOrganizationOrWithARepeatedId) {
  const ProjectCategory own{.id = ProjectCategoryId::require(testing::kCategory),
                            .organizationId = testing::orgIdOf(),
                            .name = "Hale"};
  // Copied from own with just the organization changed, so the id cannot be the reason for the
  // refusal.
  ProjectCategory foreign = own;
  foreign.organizationId = testing::orgIdOf(kOtherOrg);
  struct Row {
    const char* name;
    std::vector<ProjectCategory> list;
    const char* outcome;
  };
  // In the repeated row both entries belong to the right organization; the second one fails
  // because its id is already in the loader's set.
  const Row rows[] = {{"own", {own}, ""},
                      {"another organization's", {foreign}, "Invalid categories scope"},
                      {"repeated", {own, own}, "Invalid categories scope"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row keeps replies and loaded results from carrying over.
    ProjectsWorld world("owner");
    world.categories->listResults.push(row.list);
    EXPECT_EQ(world.outcomeOf(projectCategoriesProvider(world.scope())), row.outcome);
  }
}

TEST(PendingWrite, KeepsTheRequestIdOnlyAcrossUnconfirmedOutcomes) {
  int made = 0;
  // The counter in the id makes visible how often a new one is made: id-1, then id-2.
  PendingWrite<int> write([&made] { return "id-" + std::to_string(++made); });
  std::vector<std::string> sent;
  // id is captured by value because the inner function runs later, at write.send(), when the
  // reference parameter may be gone.
  const auto send = [&sent](const std::string& id) {
    return PendingWrite<int>::Write([&sent, id] {
      sent.push_back(id);
      return kit::Future<int>::ready(1);
    });
  };
  write.prepare(send);
  (void)write.send();
  // An unconfirmed outcome leaves the write pending with its id, so the prepare that follows sends
  // id-1 again.
  write.settle(/*unconfirmed=*/true);
  write.prepare(send);  // kept: not replaced
  (void)write.send();
  // A confirmed outcome clears the write, and only then does the next prepare ask for a new id.
  write.settle(/*unconfirmed=*/false);
  EXPECT_FALSE(write.pending());
  write.prepare(send);
  (void)write.send();
  // Three sends but two ids: first try id-1, repeat after the unconfirmed outcome id-1, new write
  // after the confirmed one id-2.
  EXPECT_EQ(sent, (std::vector<std::string>{"id-1", "id-1", "id-2"}));
}

}  // namespace
}  // namespace talvaris::projects
