// The finance and materials ports over the backend: one RPC per operation, strict reply checks, refusal
// codes mapped by each adapter's table.
//
//   auto materials = std::make_shared<SupabaseProjectMaterialStore>(client);
//   ProjectMaterialEventResult done = co_await materials->eventCommand(std::move(delivery));
#pragma once

#include <memory>

#include "src/modules/project_finance/data/project_finance_stores.h"

namespace kit::backend {
// Declared only, since a shared_ptr member works with an incomplete type; users of this header do
// not pull in the client.
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::project_finance {

// Each call returns the same table, which lives until the program ends. The two tables differ, so
// a code must be mapped by the one that belongs to its adapter.
const RefusalCodeTable& projectFinanceRefusalCodes();
const RefusalCodeTable& projectMaterialRefusalCodes();

// Holds no state but the client: revisions and cursors come from the caller on each call, and
// nothing is cached between calls.
class SupabaseProjectFinanceStore final : public ProjectFinanceStore {
 public:
  explicit SupabaseProjectFinanceStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<ProjectFinanceOverview> overview(OrganizationId organizationId, ProjectId projectId) override;
  kit::Future<ProjectFinanceTerms> setTerms(std::int64_t expectedRevision, OrganizationId organizationId,
                                            kit::Json payload, ProjectId projectId,
                                            std::string requestId) override;
  kit::Future<ProjectFinanceHistory> history(std::optional<std::int64_t> beforeRevision,
                                             OrganizationId organizationId, ProjectId projectId) override;

 private:
  // Shared ownership; each RPC takes its own copy of the pointer, so a call in flight keeps the
  // client alive.
  std::shared_ptr<kit::backend::Client> client_;
};

// Besides backend refusals as ProjectFailure, callers must expect kit::FormatError when a reply
// breaks a rule. After that error a command may already have been applied, because the check runs
// on the answer.
class SupabaseProjectMaterialStore final : public ProjectMaterialStore {
 public:
  explicit SupabaseProjectMaterialStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<ProjectMaterialPage> list(ProjectMaterialListQuery query) override;
  kit::Future<ProjectMaterial> get(ProjectMaterialId materialId, OrganizationId organizationId,
                                   ProjectId projectId) override;
  kit::Future<ProjectMaterial> command(ProjectMaterialCommand command) override;
  kit::Future<ProjectMaterialEventPage> events(std::optional<ProjectMaterialEventId> afterId,
                                               ProjectMaterialId materialId, OrganizationId organizationId,
                                               ProjectId projectId) override;
  kit::Future<ProjectMaterialEventResult> eventCommand(ProjectMaterialEventCommand command) override;
  kit::Future<ProjectMaterialHistoryPage> history(std::optional<std::int64_t> beforeRevision,
                                                  ProjectMaterialId materialId, OrganizationId organizationId,
                                                  ProjectId projectId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::project_finance
