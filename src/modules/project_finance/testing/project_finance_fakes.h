// Test-only: in-memory finance and material stores that record every call and answer from scripted
// results, and the projects test sources with them bound.
//
//   talvaris::project_finance::testing::FinanceTestSources sources;
//   sources.finance->overviewResults.push(overviewOf());
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "src/modules/project_finance/logic/project_finance_providers.h"
#include "src/modules/project_finance/testing/project_finance_json.h"
#include "src/modules/projects/testing/project_fakes.h"

namespace talvaris::project_finance::testing {

using projects::testing::Scripted;

// Replaces the backend in tests with stores that note each call in a vector and then answer with
// the next scripted result. A test pushes its results before the code under test asks for them,
// and reads the vectors afterwards. FinanceTestSources owns both fakes and binds them to the store
// providers on top of the projects sources, so test and code work on the same objects. The helpers
// overviewOf and materialOf build results through the real readers.
class FakeProjectFinanceStore final : public ProjectFinanceStore {
 public:
  // The fields stand in the order of setTerms' parameters, because the call is stored by position;
  // reordering one side means reordering the other.
  struct TermsCall {
    std::int64_t expectedRevision;
    OrganizationId organizationId;
    kit::Json payload;
    ProjectId projectId;
    std::string requestId;
  };
  kit::Future<ProjectFinanceOverview> overview(OrganizationId organizationId, ProjectId projectId) override {
    // Both ids are joined with a slash, so a test can compare a call with a single string.
    overviewCalls.push_back(organizationId.value() + "/" + projectId.value());
    return overviewResults.next();
  }
  kit::Future<ProjectFinanceTerms> setTerms(std::int64_t expectedRevision, OrganizationId organizationId,
                                            kit::Json payload, ProjectId projectId,
                                            std::string requestId) override {
    termsCalls.push_back({expectedRevision, organizationId, payload, projectId, requestId});
    return termsResults.next();
  }
  kit::Future<ProjectFinanceHistory> history(std::optional<std::int64_t> beforeRevision, OrganizationId,
                                             ProjectId) override {
    // Only the revision is kept; organization and project are not recorded. A call without a
    // revision is stored as an empty optional, so the vector's size still counts the calls.
    historyCalls.push_back(beforeRevision);
    return historyResults.next();
  }
  std::vector<std::string> overviewCalls;
  std::vector<TermsCall> termsCalls;
  std::vector<std::optional<std::int64_t>> historyCalls;
  // Each method has its own script, so a result pushed for one is not used up by another.
  Scripted<ProjectFinanceOverview> overviewResults;
  Scripted<ProjectFinanceTerms> termsResults;
  Scripted<ProjectFinanceHistory> historyResults;
};

class FakeProjectMaterialStore final : public ProjectMaterialStore {
 public:
  kit::Future<ProjectMaterialPage> list(ProjectMaterialListQuery query) override {
    // Recorded before the choice below, so listCalls is complete whichever way the answer is made.
    // While pages is set, listResults stays untouched.
    listCalls.push_back(query);
    if (pages) return pages(query);
    return listResults.next();
  }
  kit::Future<ProjectMaterial> get(ProjectMaterialId materialId, OrganizationId, ProjectId) override {
    getCalls.push_back(materialId);
    return getResults.next();
  }
  kit::Future<ProjectMaterial> command(ProjectMaterialCommand command) override {
    // The whole command is stored before the answer is taken. Event commands go to a vector of
    // their own, so the order between the two kinds is not recorded.
    commandCalls.push_back(command);
    return commandResults.next();
  }
  kit::Future<ProjectMaterialEventPage> events(std::optional<ProjectMaterialEventId> afterId,
                                               ProjectMaterialId, OrganizationId, ProjectId) override {
    eventsCalls.push_back(afterId);
    return eventsResults.next();
  }
  kit::Future<ProjectMaterialEventResult> eventCommand(ProjectMaterialEventCommand command) override {
    eventCommandCalls.push_back(command);
    return eventCommandResults.next();
  }
  kit::Future<ProjectMaterialHistoryPage> history(std::optional<std::int64_t> beforeRevision,
                                                  ProjectMaterialId, OrganizationId, ProjectId) override {
    historyCalls.push_back(beforeRevision);
    return historyResults.next();
  }
  // When set, answers every list by its query (else the scripted results).
  std::function<kit::Future<ProjectMaterialPage>(const ProjectMaterialListQuery&)> pages;
  std::vector<ProjectMaterialListQuery> listCalls;
  std::vector<ProjectMaterialId> getCalls;
  std::vector<ProjectMaterialCommand> commandCalls;
  std::vector<std::optional<ProjectMaterialEventId>> eventsCalls;
  std::vector<ProjectMaterialEventCommand> eventCommandCalls;
  std::vector<std::optional<std::int64_t>> historyCalls;
  Scripted<ProjectMaterialPage> listResults;
  Scripted<ProjectMaterial> getResults;
  Scripted<ProjectMaterial> commandResults;
  Scripted<ProjectMaterialEventPage> eventsResults;
  Scripted<ProjectMaterialEventResult> eventCommandResults;
  Scripted<ProjectMaterialHistoryPage> historyResults;
};

// The default JSON is built anew at each call. Edited JSON that breaks a reader's rule throws
// here, in the test's set-up, before any store is involved.
inline ProjectFinanceOverview overviewOf(const kit::Json& json = financeOverviewJson()) {
  return ProjectFinanceOverview::fromJson(json);
}
// Takes no revision, so the material has materialJson's default of 3. The available, shortage and
// overrun totals follow from the three quantities given.
inline ProjectMaterial materialOf(int n, const std::string& required = "10",
                                  const std::string& delivered = "4", const std::string& consumed = "1",
                                  const std::string& unit = "kg", const std::string& source = "purchase") {
  return ProjectMaterial::fromJson(materialJson(n, required, delivered, consumed, unit, source));
}

// The projects sources with the finance and material stores bound.
struct FinanceTestSources : projects::testing::ProjectTestSources {
  // Held by shared pointer because the providers share ownership. Results pushed after overrides()
  // has been called still reach the code under test.
  std::shared_ptr<FakeProjectFinanceStore> finance = std::make_shared<FakeProjectFinanceStore>();
  std::shared_ptr<FakeProjectMaterialStore> materials = std::make_shared<FakeProjectMaterialStore>();
  // Project reads get project 1 as their fallback, the project that the finance and material JSON
  // names, so a test about materials need not script it.
  FinanceTestSources() { projects->getResults.fallback = projects::testing::projectOf(1); }
  std::vector<kit::Override> overrides() {
    // The qualified name reaches the base list; an unqualified call would run this function again
    // without end.
    std::vector<kit::Override> all = ProjectTestSources::overrides();
    all.push_back(projectFinanceStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectFinanceStore>(finance)));
    all.push_back(projectMaterialStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectMaterialStore>(materials)));
    return all;
  }
};

}  // namespace talvaris::project_finance::testing
