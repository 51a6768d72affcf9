// The work plan page and activity loaders over in-memory stores: the project read first, the query sent,
// staleness during each await, and the scope checks of the records.
#include "src/modules/projects/logic/project_work_providers.h"

#include <gtest/gtest.h>

#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/testing/project_work_fakes.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::projects {
namespace {

using testing::kOrg;
using testing::kOtherOrg;
using testing::projectUuidOf;
using testing::workPageOf;
using testing::workStageOf;
using testing::workTaskOf;

// Runs the two loaders in a provider container whose stores are scripted fakes. A test queues,
// fails or holds a store's result, resolves a provider through outcomeOf and compares the text it
// gets, empty for success, with the expected message. WorkWorld makes kOrg the active organization
// on construction, so a scope read from it is current until a test changes the context. The fakes
// record their calls, which shows how far a load came before it ended.
struct WorkWorld : talvaris::testing::ProviderTestWorld<testing::ProjectWorkTestSources, ProjectFailure> {
  explicit WorkWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    act(testing::projectContext(role, kOrg), std::move(granted));
  }
  // The record describes the moment of the call: one taken before a switch of organization is
  // outdated after it.
  ProjectScope scope() { return readScopeRecord(container); }
  ProjectWorkPageKey taskKey() {
    return ProjectWorkPageKey{
        .kind = ProjectWorkKind::task, .projectId = testing::projectIdOf(1), .scope = scope()};
  }
};

TEST(ProjectWorkPageLoader, ReadsTheProjectThenListsWithTheKeysValues) {
  WorkWorld world;
  world.work->listResults.push(workPageOf({workTaskOf(1)}));
  ProjectWorkPageKey key = world.taskKey();
  // The cursor, status and archive flag all differ from the key's defaults, so a value that the
  // loader failed to pass on would show in the recorded query.
  key.afterId = ProjectWorkItemId::require(testing::workUuidOf(9));
  key.status = ProjectTaskStatus::blocked;
  key.includeArchived = true;
  EXPECT_EQ(world.outcomeOf(projectWorkPageProvider(key)), "");
  // Nothing of the project itself goes into the query, so only this record shows that it was read,
  // and under the scope's organization.
  ASSERT_EQ(world.projects->getCalls.size(), 1u);
  EXPECT_EQ(world.projects->getCalls[0], std::string(kOrg) + "/" + projectUuidOf(1));
  ASSERT_EQ(world.work->listCalls.size(), 1u);
  const ProjectWorkListQuery& sent = world.work->listCalls[0];
  EXPECT_EQ(sent.organizationId, kOrg);
  EXPECT_EQ(sent.afterId, testing::workUuidOf(9));
  EXPECT_EQ(sent.status, ProjectTaskStatus::blocked);
  EXPECT_TRUE(sent.includeArchived);
  EXPECT_EQ(sent.kind, ProjectWorkKind::task);
}

// listCalls tells where a load stopped: 0 means that the project read ended it, 1 that the store
// was asked and either its reply or its own failure ended it.
TEST(ProjectWorkPageLoader, FailsWithTheProjectOrAForeignItem) {
  struct Row {
    const char* name;
    std::function<void(WorkWorld&)> script;
    const char* outcome;
    std::size_t listCalls;
  };
  const Row rows[] = {
      {"project denied",
       [](WorkWorld& w) {
         // The fallback answer is cleared so that the read meets the scripted failure.
         w.projects->getResults.fallback.reset();
         w.projects->getResults.fail(ProjectFailure("projects.access_denied"));
       },
       "projects.access_denied", 0},
      {"a task of another organization",
       [](WorkWorld& w) {
         // The first task is valid and only the second is foreign, so the check has to go past the
         // first item.
         w.work->listResults.push(
             workPageOf({testing::workTaskOf(1),
                         ProjectWorkItem::fromJson(testing::workTaskJson(2, "todo", kOtherOrg))}));
       },
       "Invalid work scope", 1},
      {"a task of another project",
       [](WorkWorld& w) {
         // The last argument puts the task in project 2, while taskKey asks for project 1.
         w.work->listResults.push(
             workPageOf({ProjectWorkItem::fromJson(testing::workTaskJson(2, "todo", kOrg, 2))}));
       },
       "Invalid work scope", 1},
      {"a stage in a task page", [](WorkWorld& w) { w.work->listResults.push(workPageOf({workStageOf(1)})); },
       "Invalid work scope", 1},
      {"the store refuses",
       [](WorkWorld& w) { w.work->listResults.fail(ProjectFailure("projects.unavailable")); },
       "projects.unavailable", 1},
  };
  // A new world for each row keeps queued results and recorded calls of one case out of the next.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkWorld world;
    row.script(world);
    EXPECT_EQ(world.outcomeOf(projectWorkPageProvider(world.taskKey())), row.outcome);
    EXPECT_EQ(world.work->listCalls.size(), row.listCalls);
  }
}

// Each pass holds one await open, changes the organization and then completes the held result with
// valid data, so only the scope check can fail the load.
TEST(ProjectWorkLoaders, EndStaleWhenTheOrganizationChangesDuringEitherAwait) {
  for (const char* awaited : {"project", "list", "specialties"}) {
    SCOPED_TRACE(awaited);
    WorkWorld world;
    // Taken before the switch and used in the key below, so the load starts with a current scope
    // and loses it on the way.
    const ProjectScope scope = world.scope();
    std::optional<kit::Completer<OrganizationProject>> project;
    std::optional<kit::Completer<ProjectWorkPage>> list;
    std::optional<kit::Completer<std::vector<ProjectSpecialty>>> specialties;
    if (std::string(awaited) == "project") {
      world.projects->getResults.fallback.reset();
      project = world.projects->getResults.hold();
    } else if (std::string(awaited) == "list") {
      list = world.work->listResults.hold();
    } else {
      specialties = world.specialties->listResults.hold();
    }
    // The order matters: the context changes and the loop settles first, and only then is the held
    // result completed. Completed first, the load could finish while its scope was still current.
    const auto switchOrganization = [&] {
      world.container.read(world.context.notifier())->setState(testing::projectContext("owner", kOtherOrg));
      world.loop.runUntilIdle();
      if (project) project->complete(testing::projectOf(1));
      if (list) list->complete(workPageOf({workTaskOf(1)}));
      if (specialties) specialties->complete({testing::specialtyOf(1)});
    };
    // "project" and "list" both go through the page loader and differ in the await that is held;
    // "specialties" holds the store call of the other loader.
    const std::string outcome =
        specialties
            ? world.outcomeOf(
                  projectSpecialtiesProvider({.projectId = testing::projectIdOf(1), .scope = scope}),
                  switchOrganization)
            : world.outcomeOf(
                  projectWorkPageProvider(ProjectWorkPageKey{
                      .kind = ProjectWorkKind::task, .projectId = testing::projectIdOf(1), .scope = scope}),
                  switchOrganization);
    EXPECT_EQ(outcome, StaleActiveOrganizationContextException::text);
  }
}

TEST(ProjectSpecialtiesLoader, AcceptsUpTo200DistinctActivitiesOfTheProject) {
  // Builds activities numbered 1 to count, distinct and all of project 1, so that the size alone
  // decides the outcome.
  const auto many = [](int count) {
    std::vector<ProjectSpecialty> list;
    for (int i = 1; i <= count; ++i) list.push_back(testing::specialtyOf(i));
    return list;
  };
  struct Row {
    const char* name;
    std::vector<ProjectSpecialty> list;
    const char* outcome;
  };
  // Two entries that share one id: far below the limit, so only the duplicate test can refuse
  // them.
  std::vector<ProjectSpecialty> repeated = many(2);
  repeated[1] = repeated[0];
  std::vector<ProjectSpecialty> foreign = many(1);
  foreign[0].projectId = testing::projectIdOf(2);
  // 200 and 201 lie on either side of kProjectSpecialtyLimit.
  const Row rows[] = {
      {"200", many(200), ""},
      {"201", many(201), "Invalid specialty scope"},
      {"a repeated id", repeated, "Invalid specialty scope"},
      {"another project's", foreign, "Invalid specialty scope"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkWorld world;
    world.specialties->listResults.push(row.list);
    EXPECT_EQ(world.outcomeOf(
                  projectSpecialtiesProvider({.projectId = testing::projectIdOf(1), .scope = world.scope()})),
              row.outcome);
    // The store is asked exactly once in each row, the refused ones included: the checks work on
    // the reply and do not prevent the call.
    EXPECT_EQ(world.specialties->listCalls,
              std::vector<std::string>{std::string(kOrg) + "/" + projectUuidOf(1)});
  }
}

TEST(ProjectWorkStores, UnboundPortsNameTheirBinding) {
  // A container without overrides, so each read reaches the provider's own body, which throws.
  kit::ProviderContainer container;
  const auto failure = [&](auto& provider) {
    try {
      (void)container.read(provider);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    // Reached only when the read did not throw; the empty text then fails the comparison with the
    // expected message.
    return std::string();
  };
  EXPECT_EQ(failure(projectWorkStoreProvider), "ProjectWorkStore not composed");
  EXPECT_EQ(failure(projectSpecialtyStoreProvider), "ProjectSpecialtyStore must be bound by composition");
  EXPECT_EQ(failure(projectDeadlineStoreProvider), "ProjectDeadlineStore must be bound by composition");
}

}  // namespace
}  // namespace talvaris::projects
