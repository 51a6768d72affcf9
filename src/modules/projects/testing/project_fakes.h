// Test-only: in-memory projects stores that record every call and answer from scripted results (a value,
// a failure, or held until the test completes it), the JSON of valid demo projects, and the overrides that
// put a test in one organization with a role, capability keys and module access (which may be held to
// test the loading state).
//
//   talvaris::projects::testing::ProjectTestSources sources;
//   sources.projects->getResults.push(talvaris::projects::testing::projectOf(1));
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "kit/state/provider_container.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/testing/project_json.h"
#include "src/organizations/testing/module_access_test_sources.h"

namespace talvaris::projects::testing {

// Answers in order; an empty queue answers `fallback` (a failure "unscripted" when none).
template <class T>
struct Scripted {
  // Answers not yet given, front first. Ready, failed and held futures share this one queue, so a
  // test can mix them and rely on their order.
  std::deque<kit::Future<T>> results;
  // Copied for each answer and never used up, so it serves any number of calls once the queue is
  // empty. While anything is queued, it is not consulted.
  std::optional<T> fallback;
  void push(T value) { results.push_back(kit::Future<T>::ready(std::move(value))); }
  void fail(std::exception_ptr error) { results.push_back(kit::Future<T>::failed(std::move(error))); }
  // Takes an error by value, such as fail(kit::StateError("offline")), and wraps it for the
  // overload above. The wrapped pointer goes to that overload because a non-template function wins
  // over an equally good template, so nothing is wrapped twice.
  template <class E>
  void fail(E error) {
    fail(std::make_exception_ptr(std::move(error)));
  }
  // A held answer the test completes.
  kit::Completer<T> hold() {
    kit::Completer<T> completer;
    // The future takes its place in the queue at once, before the test completes it. With push(a),
    // hold(), push(b), the second call waits while a third call already gets b.
    results.push_back(completer.future());
    return completer;
  }
  kit::Future<T> next() {
    // An unscripted call ends in a failed future, not in an exception thrown from the store call,
    // so the code under test meets it on its normal error path.
    if (results.empty()) {
      if (fallback) return kit::Future<T>::ready(*fallback);
      return kit::Future<T>::failed(std::make_exception_ptr(kit::StateError("unscripted")));
    }
    // Copied out before pop_front, which destroys the queue's own element; a reference to it would
    // dangle.
    kit::Future<T> front = results.front();
    results.pop_front();
    return front;
  }
};

// One recorded command with its arguments. The fake fills it by position, so the field order is
// part of the contract: `command` and `requestId` are both strings, and swapping them would still
// compile.
struct CommandCall {
  std::string command;
  std::int64_t expectedRevision;
  OrganizationId organizationId;
  kit::Json payload;
  std::optional<ProjectId> projectId;
  std::string requestId;
};

// Each method records its arguments first and then takes the next answer from its own queue. Calls
// that fail or are still held therefore show up in the call lists too, and scripting one method
// leaves the others untouched.
class FakeProjectStore final : public ProjectStore {
 public:
  kit::Future<OrganizationProject> get(OrganizationId organizationId, ProjectId projectId) override {
    // Joined into one string so that a test can compare it directly: project 1 of kOrg is recorded
    // as kOrg + "/" + projectUuidOf(1).
    getCalls.push_back(organizationId.value() + "/" + projectId.value());
    return getResults.next();
  }
  kit::Future<ProjectPageResult> list(OrganizationId organizationId, ProjectFilter filter,
                                      std::optional<ProjectId> afterId) override {
    listCalls.push_back({organizationId, filter, afterId});
    return listResults.next();
  }
  kit::Future<ProjectCustomerSearchResult> searchCustomers(OrganizationId organizationId,
                                                           std::string query) override {
    searchCalls.push_back(organizationId.value() + "/" + query);
    return searchResults.next();
  }
  kit::Future<OrganizationProject> command(std::string command, std::int64_t expectedRevision,
                                           OrganizationId organizationId, kit::Json payload,
                                           std::optional<ProjectId> projectId,
                                           std::string requestId) override {
    commandCalls.push_back({command, expectedRevision, organizationId, payload, projectId, requestId});
    return commandResults.next();
  }

  // Filled by position in list(), so these fields keep the order organization, filter, cursor. An
  // empty `afterId` means that the caller passed no cursor.
  struct ListCall {
    OrganizationId organizationId;
    ProjectFilter filter;
    std::optional<ProjectId> afterId;
  };
  std::vector<std::string> getCalls;
  std::vector<ListCall> listCalls;
  std::vector<std::string> searchCalls;
  std::vector<CommandCall> commandCalls;
  // None of these four has a fallback, so a test scripts an answer for each call it expects; any
  // further call gets the "unscripted" failure.
  Scripted<OrganizationProject> getResults;
  Scripted<ProjectPageResult> listResults;
  Scripted<ProjectCustomerSearchResult> searchResults;
  Scripted<OrganizationProject> commandResults;
};

// Reading and creating differ when nothing is scripted: list() succeeds with no categories, while
// create() fails as "unscripted". Tests that don't care about categories need no setup.
class FakeProjectCategoryStore final : public ProjectCategoryStore {
 public:
  kit::Future<std::vector<ProjectCategory>> list(OrganizationId organizationId) override {
    listCalls.push_back(organizationId);
    return listResults.next();
  }
  kit::Future<ProjectCategory> create(std::string name, OrganizationId organizationId,
                                      std::string requestId) override {
    createCalls.push_back({name, organizationId, requestId});
    return createResults.next();
  }
  struct CreateCall {
    std::string name;
    OrganizationId organizationId;
    std::string requestId;
  };
  std::vector<OrganizationId> listCalls;
  std::vector<CreateCall> createCalls;
  // An empty vector is still a present fallback. Leaving the optional itself empty would turn each
  // unscripted list into a failure.
  Scripted<std::vector<ProjectCategory>> listResults{.results = {},
                                                     .fallback = std::vector<ProjectCategory>{}};
  Scripted<ProjectCategory> createResults;
};

// An unscripted save() succeeds, whereas an unscripted read() fails, so a test that opens the
// share section scripts its JSON first.
class FakeProjectCustomerShareStore final : public ProjectCustomerShareStore {
 public:
  struct SaveCall {
    OrganizationId organizationId;
    ProjectId projectId;
    // Two revisions of the same type, the project's before the share's own. They are filled by
    // position, so exchanging them would compile and record them the wrong way round.
    std::int64_t expectedProjectRevision, expectedRevision;
    bool enabled;
    std::string title, requestId;
  };
  kit::Future<kit::Json> read(OrganizationId organizationId, ProjectId projectId) override {
    readCalls.push_back(organizationId.value() + "/" + projectId.value());
    return readResults.next();
  }
  kit::Future<void> save(OrganizationId organizationId, ProjectId projectId,
                         std::int64_t expectedProjectRevision, std::int64_t expectedRevision, bool enabled,
                         std::string title, std::string requestId) override {
    saveCalls.push_back(
        {organizationId, projectId, expectedProjectRevision, expectedRevision, enabled, title, requestId});
    // An empty queue means success here; a test queues a future only to make a save fail or wait.
    if (saveResults.empty()) return kit::Future<void>::ready();
    kit::Future<void> front = saveResults.front();
    saveResults.pop_front();
    return front;
  }
  std::vector<std::string> readCalls;
  std::vector<SaveCall> saveCalls;
  Scripted<kit::Json> readResults;
  // A plain queue because Scripted<void> cannot exist: it would need a std::optional<void> and a
  // push() taking a void value.
  std::deque<kit::Future<void>> saveResults;
};

// Role and organization vary, while the customer id is kCustomer in each context built here.
inline PlatformContext projectContext(const std::string& role, const std::string& org = kOrg) {
  return talvaris::testing::actingContext(role, org, kCustomer);
}

// The acting context, capability keys, module access, stores and denial reports a projects test controls.
struct ProjectTestSources : talvaris::testing::ModuleAccessTestSources {
  // Tests start as an owner in kOrg until actAs() changes the role.
  ProjectTestSources() : ModuleAccessTestSources(projectContext("owner")) {}

  // Shared with the container through overrides(), so a test can go on scripting answers and
  // reading calls after the container is built.
  std::shared_ptr<FakeProjectStore> projects = std::make_shared<FakeProjectStore>();
  std::shared_ptr<FakeProjectCategoryStore> categories = std::make_shared<FakeProjectCategoryStore>();
  std::shared_ptr<FakeProjectCustomerShareStore> shares = std::make_shared<FakeProjectCustomerShareStore>();
  std::shared_ptr<std::vector<ProjectScope>> denials = std::make_shared<std::vector<ProjectScope>>();

  // The container acts as `role` holding the capability keys `granted`.
  void actAs(kit::ProviderContainer& container, const std::string& role, std::set<std::string> granted) {
    // Built with the default organization, so this also brings a container that acted in another
    // organization back to kOrg. The keys are replaced in the next step, not merged: pass the full
    // set the role should hold.
    container.read(context.notifier())->setState(projectContext(role));
    container.read(keys.notifier())->setState(std::move(granted));
  }

  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = accessOverrides();
    // The cast gives the provider the interface pointer, while `projects` keeps the fake's type.
    // Both point to the same object.
    all.push_back(projectStoreProvider.overrideWithValue(std::static_pointer_cast<ProjectStore>(projects)));
    all.push_back(projectCategoryStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectCategoryStore>(categories)));
    all.push_back(projectCustomerShareStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectCustomerShareStore>(shares)));
    // The reporter holds its own share of the list, so a denial reported after this struct is gone
    // still has somewhere to go.
    all.push_back(projectDenialReporterProvider.overrideWithValue(ProjectDenialReporter(
        [denials = denials](const ProjectScope& scope) { denials->push_back(scope); })));
    return all;
  }
};

}  // namespace talvaris::projects::testing
