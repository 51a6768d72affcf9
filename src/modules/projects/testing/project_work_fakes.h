// Test-only: in-memory work plan, activity and deadline stores that record every call and answer from
// scripted results, and the projects test sources with them bound.
//
//   talvaris::projects::testing::ProjectWorkTestSources sources;
//   sources.work->listResults.push(page);
#pragma once

#include <memory>
#include <vector>

#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/testing/project_fakes.h"
#include "src/modules/projects/testing/project_work_json.h"

namespace talvaris::projects::testing {

// Stands in for the work plan and activity stores, so tests can drive project page logic without a
// backend. A store call is recorded first and then answered from that method's script; work lists
// can instead be computed from the query. The free functions turn the demo JSON into typed values
// through the model's own fromJson, and those values are what a test pushes into the scripts.
// ProjectWorkTestSources ties it together: its overrides extend those of the projects sources, so
// one container sees all the fakes. Queue the answers before the code under test makes the call.
class FakeProjectWorkStore final : public ProjectWorkStore {
 public:
  struct HistoryCall {
    std::optional<std::int64_t> beforeRevision;
    ProjectWorkItemId itemId;
    OrganizationId organizationId;
    ProjectId projectId;
  };
  kit::Future<ProjectWorkPage> list(ProjectWorkListQuery query) override {
    listCalls.push_back(query);
    // Takes precedence over the script, whose queued answers stay untouched. This suits tests that
    // filter or page, where the number and order of list calls is awkward to script. The function
    // runs inside the call, so its answer is ready at once; to hold a list, leave `pages` unset
    // and use listResults.hold().
    if (pages) return kit::Future<ProjectWorkPage>::ready(pages(query));
    return listResults.next();
  }
  kit::Future<ProjectWorkItem> command(ProjectWorkCommand command) override {
    commandCalls.push_back(command);
    return commandResults.next();
  }
  kit::Future<ProjectWorkHistoryPage> history(std::optional<std::int64_t> beforeRevision,
                                              ProjectWorkItemId itemId, OrganizationId organizationId,
                                              ProjectId projectId) override {
    historyCalls.push_back({beforeRevision, itemId, organizationId, projectId});
    return historyResults.next();
  }
  // When set, answers every list by its query (else the scripted results).
  std::function<ProjectWorkPage(const ProjectWorkListQuery&)> pages;
  std::vector<ProjectWorkListQuery> listCalls;
  std::vector<ProjectWorkCommand> commandCalls;
  std::vector<HistoryCall> historyCalls;
  Scripted<ProjectWorkPage> listResults;
  Scripted<ProjectWorkItem> commandResults;
  Scripted<ProjectWorkHistoryPage> historyResults;
};

// Has no fallback for either method, so even a project without activities needs an empty list
// pushed, or the section under test gets the "unscripted" failure.
class FakeProjectSpecialtyStore final : public ProjectSpecialtyStore {
 public:
  kit::Future<std::vector<ProjectSpecialty>> list(OrganizationId organizationId,
                                                  ProjectId projectId) override {
    listCalls.push_back(organizationId.value() + "/" + projectId.value());
    return listResults.next();
  }
  kit::Future<ProjectSpecialty> command(ProjectSpecialtyCommand command) override {
    commandCalls.push_back(command);
    return commandResults.next();
  }
  std::vector<std::string> listCalls;
  std::vector<ProjectSpecialtyCommand> commandCalls;
  Scripted<std::vector<ProjectSpecialty>> listResults;
  Scripted<ProjectSpecialty> commandResults;
};

inline ProjectWorkItem workTaskOf(int n, const std::string& status = "todo") {
  return ProjectWorkItem::fromJson(workTaskJson(n, status));
}
inline ProjectWorkItem workStageOf(int n) {
  return ProjectWorkItem::fromJson(workStageJson(n));
}
// The summary is passed through, not counted from the items: a page of three tasks keeps the
// default summary unless the test supplies one. Without a cursor the page is the last one.
inline ProjectWorkPage workPageOf(std::vector<ProjectWorkItem> items,
                                  std::optional<std::string> cursor = std::nullopt,
                                  ProjectWorkSummary summary = {}) {
  return ProjectWorkPage{.items = std::move(items),
                         .nextCursor = cursor ? ProjectWorkItemId::from(*cursor) : std::nullopt,
                         .summary = summary};
}
inline ProjectSpecialty specialtyOf(int n) {
  return ProjectSpecialty::fromJson(specialtyJson(n));
}

// The projects sources with the work plan and activity stores bound.
struct ProjectWorkTestSources : ProjectTestSources {
  std::shared_ptr<FakeProjectWorkStore> work = std::make_shared<FakeProjectWorkStore>();
  std::shared_ptr<FakeProjectSpecialtyStore> specialties = std::make_shared<FakeProjectSpecialtyStore>();
  // Loading a project succeeds without scripting and yields project 1, the project that the demo
  // work items belong to by default. The base part is built first, so `projects` already exists
  // here. Queued results still come before this fallback.
  ProjectWorkTestSources() { projects->getResults.fallback = projectOf(1); }
  // Hides the base function rather than overriding it, since that one is not virtual. Call it on
  // this type: through a ProjectTestSources reference the work and activity stores would be left
  // out.
  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = ProjectTestSources::overrides();
    all.push_back(
        projectWorkStoreProvider.overrideWithValue(std::static_pointer_cast<ProjectWorkStore>(work)));
    all.push_back(projectSpecialtyStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectSpecialtyStore>(specialties)));
    return all;
  }
};

}  // namespace talvaris::projects::testing
