// WorkforceOperationsStore: the port of workforce operations (the own card, role cards, assignment and
// time-entry pages, a time entry's history and the assignment and time commands). The backend adapter is
// SupabaseWorkforceOperationsStore; the module's entry binds it to workforceOperationsStoreProvider.
//
//   WorkforceOperationsQuery query{.organizationId = org, .status = "pending"};
//   auto page = co_await store->timeEntries(std::move(query));
//   WorkforceTimeEntry saved = co_await store->timeCommand("approve", entry.revision, org, payload,
//                                                          requestId, entry.timeEntryId);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/workforce/model/workforce_operations.h"

namespace talvaris::workforce {

// One list request: everything but the organization may be left open. Dates and the archive flag are left
// to the backend; worker, target and status are checked on every item of the reply.
struct WorkforceOperationsQuery {
  OrganizationId organizationId;
  std::optional<std::string> afterId;
  std::optional<std::string> from;
  std::optional<std::string> until;
  std::optional<WorkerId> workerId;
  std::optional<WorkTargetRef> target;
  std::optional<std::string> status;  // time entries only
  bool includeArchived = false;       // assignments only
};

class WorkforceOperationsStore {
 public:
  virtual ~WorkforceOperationsStore() = default;
  // The signed-in person's own card, none when the person is no worker of the organization.
  virtual kit::Future<std::optional<WorkerRoleCard>> self(OrganizationId organizationId) = 0;
  virtual kit::Future<WorkerRoleCard> roleCard(OrganizationId organizationId, WorkerId workerId) = 0;
  virtual kit::Future<WorkforceOperationsPage<WorkforceAssignment>> assignments(
      WorkforceOperationsQuery query) = 0;
  virtual kit::Future<WorkforceOperationsPage<WorkforceTimeEntry>> timeEntries(
      WorkforceOperationsQuery query) = 0;
  virtual kit::Future<std::vector<WorkforceTimeHistoryItem>> timeHistory(
      OrganizationId organizationId, WorkforceTimeEntryId timeEntryId) = 0;
  // "create" (no id, revision 0), "update", "archive", "restore": the assignment after the command.
  virtual kit::Future<WorkforceAssignment> assignmentCommand(
      std::optional<WorkforceAssignmentId> assignmentId, std::string command, std::int64_t expectedRevision,
      OrganizationId organizationId, kit::Json payload, std::string requestId) = 0;
  // "create", "update", "approve", "correct", "reject", "withdraw": the entry after the command.
  virtual kit::Future<WorkforceTimeEntry> timeCommand(std::string command, std::int64_t expectedRevision,
                                                      OrganizationId organizationId, kit::Json payload,
                                                      std::string requestId,
                                                      std::optional<WorkforceTimeEntryId> timeEntryId) = 0;
};

}  // namespace talvaris::workforce
