// Test-only: an in-memory workforce repository that records every call and answers from scripted results
// (a value, a failure, or held until the test completes it), and the overrides that put a test in one
// organization with a role, capability keys and module access (which may be held to test the loading
// state), its repository and its denial reports.
//
//   talvaris::workforce::testing::WorkforceTestSources sources;
//   sources.repository->listResults.push(talvaris::workforce::testing::pageOf({workerOf(1)}));
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/modules/projects/testing/project_fakes.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/testing/workforce_json.h"
#include "src/organizations/testing/module_access_test_sources.h"

namespace talvaris::workforce::testing {

using projects::testing::Scripted;

// Both fakes work the same way: a method copies its arguments into a list of calls, then returns
// the next result scripted for that method. They hold no model of the data, so a command does not
// change what a later read returns; a test has to script both. WorkforceTestSources owns the fakes
// through shared pointers and overrides() hands the same objects to the providers. A test can
// therefore script results and inspect calls on the objects the code under test uses.
struct WorkerCommandCall {
  std::string command;
  std::int64_t expectedRevision;
  OrganizationId organizationId;
  kit::Json payload;
  std::string requestId;
  std::optional<WorkerId> workerId;
};

// Filled by position in bindInvitation(), so the order of the fields must follow the braces there.
struct BindCall {
  std::int64_t expectedRevision;
  InvitationId invitationId;
  OrganizationId organizationId;
  std::string requestId;
  WorkerId workerId;
};

// One request for a page of workers; afterId is empty when the request carries no cursor.
struct ListCall {
  std::optional<WorkerId> afterId;
  bool includeArchived;
  OrganizationId organizationId;
};

class FakeWorkforceRepository final : public WorkforceRepository {
 public:
  kit::Future<WorkforcePageResult> list(std::optional<WorkerId> afterId, bool includeArchived,
                                        OrganizationId organizationId) override {
    // The call is recorded before a result is taken, so it shows in the list even while its answer
    // is held or when it fails.
    listCalls.push_back({afterId, includeArchived, organizationId});
    return listResults.next();
  }
  kit::Future<OrganizationWorker> get(OrganizationId organizationId, WorkerId workerId) override {
    // Both ids go into one text, organization first, so a test compares a single
    // "organization/worker" string.
    getCalls.push_back(organizationId.value() + "/" + workerId.value());
    return getResults.next();
  }
  kit::Future<WorkerWriteResult> command(std::string command, std::int64_t expectedRevision,
                                         OrganizationId organizationId, kit::Json payload,
                                         std::string requestId, std::optional<WorkerId> workerId) override {
    // expectedRevision is recorded but not compared with anything; a revision conflict appears
    // only if the test scripts that failure.
    commandCalls.push_back({command, expectedRevision, organizationId, payload, requestId, workerId});
    return commandResults.next();
  }
  kit::Future<WorkerWriteResult> bindInvitation(std::int64_t expectedRevision, InvitationId invitationId,
                                                OrganizationId organizationId, std::string requestId,
                                                WorkerId workerId) override {
    bindCalls.push_back({expectedRevision, invitationId, organizationId, requestId, workerId});
    return bindResults.next();
  }

  // Each list keeps the order of its own calls. The order between different methods is not
  // recorded.
  std::vector<ListCall> listCalls;
  std::vector<std::string> getCalls;
  std::vector<WorkerCommandCall> commandCalls;
  std::vector<BindCall> bindCalls;
  // One script per method, so a result meant for one call cannot be used up by another.
  Scripted<WorkforcePageResult> listResults;
  Scripted<OrganizationWorker> getResults;
  Scripted<WorkerWriteResult> commandResults;
  Scripted<WorkerWriteResult> bindResults;
};

// Serves assignment and time commands alike. Their ids are different types, which is why the id is
// held as text; it is empty when the command names no entity.
struct OperationsCommandCall {
  std::optional<std::string> entityId;  // an assignment's or a time entry's, as text
  std::string command;
  std::int64_t expectedRevision;
  OrganizationId organizationId;
  kit::Json payload;
  std::string requestId;
};

// The operations store: every call recorded (ids as their text), answers scripted.
class FakeWorkforceOperationsStore final : public WorkforceOperationsStore {
 public:
  template <class Id>
  static std::optional<std::string> textOf(const std::optional<Id>& id) {
    // The explicit optional is needed because a string and std::nullopt have no common type for
    // the conditional. An absent id stays absent and does not become an empty text.
    return id ? std::optional<std::string>(id->value()) : std::nullopt;
  }
  kit::Future<std::optional<WorkerRoleCard>> self(OrganizationId organizationId) override {
    selfCalls.push_back(organizationId.value());
    // The result is itself optional, so a test can script a successful answer without a card,
    // which is different from a failure.
    return selfResults.next();
  }
  kit::Future<WorkerRoleCard> roleCard(OrganizationId organizationId, WorkerId workerId) override {
    roleCardCalls.push_back(organizationId.value() + "/" + workerId.value());
    return roleCardResults.next();
  }
  kit::Future<WorkforceOperationsPage<WorkforceAssignment>> assignments(
      WorkforceOperationsQuery query) override {
    // The whole query is kept, so a test can check each of its fields.
    assignmentQueries.push_back(query);
    return assignmentResults.next();
  }
  kit::Future<WorkforceOperationsPage<WorkforceTimeEntry>> timeEntries(
      WorkforceOperationsQuery query) override {
    timeQueries.push_back(query);
    return timeResults.next();
  }
  kit::Future<std::vector<WorkforceTimeHistoryItem>> timeHistory(OrganizationId organizationId,
                                                                 WorkforceTimeEntryId timeEntryId) override {
    historyCalls.push_back(organizationId.value() + "/" + timeEntryId.value());
    return historyResults.next();
  }
  kit::Future<WorkforceAssignment> assignmentCommand(std::optional<WorkforceAssignmentId> assignmentId,
                                                     std::string command, std::int64_t expectedRevision,
                                                     OrganizationId organizationId, kit::Json payload,
                                                     std::string requestId) override {
    // The id goes first, as in OperationsCommandCall; the braces fill the record by position.
    assignmentCommands.push_back(
        {textOf(assignmentId), command, expectedRevision, organizationId, payload, requestId});
    return assignmentCommandResults.next();
  }
  kit::Future<WorkforceTimeEntry> timeCommand(std::string command, std::int64_t expectedRevision,
                                              OrganizationId organizationId, kit::Json payload,
                                              std::string requestId,
                                              std::optional<WorkforceTimeEntryId> timeEntryId) override {
    // timeCommand() receives its id last, but the shared record holds it first, so the arguments
    // are reordered here.
    timeCommands.push_back(
        {textOf(timeEntryId), command, expectedRevision, organizationId, payload, requestId});
    return timeCommandResults.next();
  }

  std::vector<std::string> selfCalls;
  std::vector<std::string> roleCardCalls;
  std::vector<WorkforceOperationsQuery> assignmentQueries;
  std::vector<WorkforceOperationsQuery> timeQueries;
  std::vector<std::string> historyCalls;
  // Two lists, because the record itself does not tell an assignment command from a time command.
  std::vector<OperationsCommandCall> assignmentCommands;
  std::vector<OperationsCommandCall> timeCommands;
  Scripted<std::optional<WorkerRoleCard>> selfResults;
  Scripted<WorkerRoleCard> roleCardResults;
  Scripted<WorkforceOperationsPage<WorkforceAssignment>> assignmentResults;
  Scripted<WorkforceOperationsPage<WorkforceTimeEntry>> timeResults;
  Scripted<std::vector<WorkforceTimeHistoryItem>> historyResults;
  Scripted<WorkforceAssignment> assignmentCommandResults;
  Scripted<WorkforceTimeEntry> timeCommandResults;
};

// Without a cursor the page reads as the last one.
inline WorkforcePageResult pageOf(std::vector<OrganizationWorker> workers,
                                  std::optional<WorkerId> cursor = std::nullopt) {
  return WorkforcePageResult{.workers = std::move(workers), .nextCursor = std::move(cursor)};
}

// Fifty workers first+0 .. first+49 with the last id as the cursor when `more`.
inline WorkforcePageResult fullPage(int first, bool more) {
  std::vector<OrganizationWorker> workers;
  // With first = 1 this makes workers 1 to 50, and a page that follows would start at 51.
  for (int i = first; i < first + 50; ++i) workers.push_back(workerOf(i));
  std::optional<WorkerId> cursor;
  // The cursor must be copied before the workers are moved into the page below. The loop has
  // always added 50, so back() has an element.
  if (more) cursor = workers.back().workerId;
  return pageOf(std::move(workers), cursor);
}

// The default is the organization workerOf() uses too, so workers and acting context match unless
// a test asks otherwise.
inline PlatformContext workforceContext(const std::string& role, const std::string& org = kOrg) {
  return projects::testing::projectContext(role, org);
}

// The acting context, capability keys, module access, repository and denial reports a workforce test
// controls.
struct WorkforceTestSources : talvaris::testing::ModuleAccessTestSources {
  // Tests start as an owner of the default organization.
  WorkforceTestSources() : ModuleAccessTestSources(workforceContext("owner")) {}

  std::shared_ptr<FakeWorkforceRepository> repository = std::make_shared<FakeWorkforceRepository>();
  std::shared_ptr<FakeWorkforceOperationsStore> operations = std::make_shared<FakeWorkforceOperationsStore>();
  // Shared with the reporter built in overrides(), so denials reported later appear here.
  std::shared_ptr<std::vector<WorkforceScope>> denials = std::make_shared<std::vector<WorkforceScope>>();

  // Each call builds a new list around the same fakes, so calls and scripted results carry over
  // from one list to the next.
  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = accessOverrides();
    // The cast gives the provider a pointer to the interface, while ownership stays shared with
    // this struct.
    all.push_back(workforceRepositoryProvider.overrideWithValue(
        std::static_pointer_cast<WorkforceRepository>(repository)));
    all.push_back(workforceOperationsStoreProvider.overrideWithValue(
        std::static_pointer_cast<WorkforceOperationsStore>(operations)));
    all.push_back(workforceDenialReporterProvider.overrideWithValue(WorkforceDenialReporter(
        [denials = denials](const WorkforceScope& scope) { denials->push_back(scope); })));
    return all;
  }
};

}  // namespace talvaris::workforce::testing
