// WorkforceRepository: the workforce port (the worker list, one worker, worker commands and the binding
// of an access invitation to a worker) with its result values. The backend adapter is
// SupabaseWorkforceRepository (supabase_workforce_repository.h); the module's entry binds it to
// workforceRepositoryProvider (logic/workforce_providers.h).
//
//   WorkforcePageResult page = co_await repository->list(std::nullopt, /*includeArchived=*/false, org);
//   WorkerWriteResult saved = co_await repository->command("create", 0, org, payload, requestId,
//   std::nullopt);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/workforce/model/organization_worker.h"

namespace talvaris::workforce {

inline constexpr std::size_t kWorkforcePageLimit = 50;

// At most 50 workers of one organization, distinct, in the backend's order; a cursor only after a full
// page, the last worker's id.
struct WorkforcePageResult {
  std::vector<OrganizationWorker> workers;
  std::optional<WorkerId> nextCursor;
};

struct WorkerWriteResult {
  OrganizationWorker worker;  // the record after the command
};

class WorkforceRepository {
 public:
  virtual ~WorkforceRepository() = default;
  virtual kit::Future<WorkforcePageResult> list(std::optional<WorkerId> afterId, bool includeArchived,
                                                OrganizationId organizationId) = 0;
  // Exactly the worker with these ids.
  virtual kit::Future<OrganizationWorker> get(OrganizationId organizationId, WorkerId workerId) = 0;
  // "create" (expected revision 0, no worker id), "update", "archive", "restore".
  virtual kit::Future<WorkerWriteResult> command(std::string command, std::int64_t expectedRevision,
                                                 OrganizationId organizationId, kit::Json payload,
                                                 std::string requestId, std::optional<WorkerId> workerId) = 0;
  // Links the invitation to the worker record, so that the account accepting it is linked to the worker.
  virtual kit::Future<WorkerWriteResult> bindInvitation(std::int64_t expectedRevision,
                                                        InvitationId invitationId,
                                                        OrganizationId organizationId, std::string requestId,
                                                        WorkerId workerId) = 0;
};

}  // namespace talvaris::workforce
