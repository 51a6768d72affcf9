// The work plan, activity and deadline ports over the backend: one RPC per operation, strict reply
// checks, refusal codes mapped by each adapter's own table.
//
//   auto store = std::make_shared<SupabaseProjectWorkStore>(client);
//   ProjectWorkItem saved = co_await store->command(std::move(command));
#pragma once

#include <memory>

#include "src/modules/projects/data/project_work_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::projects {

// The codes of each adapter: work plan, activities, deadlines.
const RefusalCodeTable& projectWorkRefusalCodes();
const RefusalCodeTable& projectSpecialtyRefusalCodes();
const RefusalCodeTable& projectDeadlineRefusalCodes();

class SupabaseProjectWorkStore final : public ProjectWorkStore {
 public:
  explicit SupabaseProjectWorkStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<ProjectWorkPage> list(ProjectWorkListQuery query) override;
  kit::Future<ProjectWorkItem> command(ProjectWorkCommand command) override;
  kit::Future<ProjectWorkHistoryPage> history(std::optional<std::int64_t> beforeRevision,
                                              ProjectWorkItemId itemId, OrganizationId organizationId,
                                              ProjectId projectId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

class SupabaseProjectSpecialtyStore final : public ProjectSpecialtyStore {
 public:
  explicit SupabaseProjectSpecialtyStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<std::vector<ProjectSpecialty>> list(OrganizationId organizationId,
                                                  ProjectId projectId) override;
  kit::Future<ProjectSpecialty> command(ProjectSpecialtyCommand command) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

class SupabaseProjectDeadlineStore final : public ProjectDeadlineStore {
 public:
  explicit SupabaseProjectDeadlineStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  // A bad window, organization id or cursor: kit::FormatError "Invalid project deadline range", no call.
  kit::Future<ProjectDeadlinePage> list(std::optional<std::string> afterCursor, kit::DateTime from,
                                        OrganizationId organizationId, kit::DateTime until) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::projects
