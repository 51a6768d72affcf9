// SupabaseWorkforceOperationsStore: the workforce operations port over the backend, one RPC per operation
// ("get_my_workforce_self", "get_my_workforce_role_card", "list_my_workforce_assignments",
// "list_my_workforce_time_entries", "get_my_workforce_time_history", "apply_my_workforce_assignment_command",
// "apply_my_workforce_time_command"). Refusals become WorkforceFailure by workforceOperationsRefusalCodes;
// every reply is read strictly and checked against the organization (and record) asked for.
//
//   talvaris::workforce::SupabaseWorkforceOperationsStore store(client);
//   auto card = co_await store.roleCard(organizationId, workerId);
#pragma once

#include <memory>

#include "src/modules/workforce/data/workforce_operations_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::workforce {

// 42501, PGRST301 denied; 40001 conflict; 22023, 22P02, 23514 invalid; anything else unavailable.
// 23505 too is "workforce.unavailable": a replayed request id may mean the command was applied, so the
// editor shows it as unconfirmed and resends the same request.
const RefusalCodeTable& workforceOperationsRefusalCodes();

class SupabaseWorkforceOperationsStore final : public WorkforceOperationsStore {
 public:
  explicit SupabaseWorkforceOperationsStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<std::optional<WorkerRoleCard>> self(OrganizationId organizationId) override;
  kit::Future<WorkerRoleCard> roleCard(OrganizationId organizationId, WorkerId workerId) override;
  kit::Future<WorkforceOperationsPage<WorkforceAssignment>> assignments(
      WorkforceOperationsQuery query) override;
  kit::Future<WorkforceOperationsPage<WorkforceTimeEntry>> timeEntries(
      WorkforceOperationsQuery query) override;
  kit::Future<std::vector<WorkforceTimeHistoryItem>> timeHistory(OrganizationId organizationId,
                                                                 WorkforceTimeEntryId timeEntryId) override;
  kit::Future<WorkforceAssignment> assignmentCommand(std::optional<WorkforceAssignmentId> assignmentId,
                                                     std::string command, std::int64_t expectedRevision,
                                                     OrganizationId organizationId, kit::Json payload,
                                                     std::string requestId) override;
  kit::Future<WorkforceTimeEntry> timeCommand(std::string command, std::int64_t expectedRevision,
                                              OrganizationId organizationId, kit::Json payload,
                                              std::string requestId,
                                              std::optional<WorkforceTimeEntryId> timeEntryId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::workforce
