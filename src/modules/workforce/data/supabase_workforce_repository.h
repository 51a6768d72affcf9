// SupabaseWorkforceRepository: the workforce port over the backend, one RPC per operation
// ("list_my_organization_workers", "get_my_organization_worker", "apply_my_organization_worker_command",
// "bind_my_worker_invitation"). A reply that is not a JSON object is WorkforceFailure
// "workforce.unavailable"; a refusal becomes a WorkforceFailure by workforceRefusalCodes; other errors reach
// the caller unchanged. Replies are then read strictly and checked against the organization (and worker)
// asked for, so a malformed reply is a kit::FormatError, never a WorkforceFailure.
//
//   talvaris::workforce::SupabaseWorkforceRepository repository(client);
//   auto page = co_await repository.list(std::nullopt, false, organizationId);
#pragma once

#include <memory>

#include "src/modules/workforce/data/workforce_repository.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::workforce {

// 42501, PGRST301 denied; 40001 conflict; 23505 already exists; 22023, 22P02, 23514 invalid; else
// unavailable.
const RefusalCodeTable& workforceRefusalCodes();

class SupabaseWorkforceRepository final : public WorkforceRepository {
 public:
  explicit SupabaseWorkforceRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<WorkforcePageResult> list(std::optional<WorkerId> afterId, bool includeArchived,
                                        OrganizationId organizationId) override;
  kit::Future<OrganizationWorker> get(OrganizationId organizationId, WorkerId workerId) override;
  kit::Future<WorkerWriteResult> command(std::string command, std::int64_t expectedRevision,
                                         OrganizationId organizationId, kit::Json payload,
                                         std::string requestId, std::optional<WorkerId> workerId) override;
  kit::Future<WorkerWriteResult> bindInvitation(std::int64_t expectedRevision, InvitationId invitationId,
                                                OrganizationId organizationId, std::string requestId,
                                                WorkerId workerId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::workforce
