// The projects ports over the backend: SupabaseProjectStore (get, list, customer search, command),
// SupabaseProjectCategoryStore (list, create) and SupabaseProjectCustomerShareStore (read, save). One RPC
// per operation; replies are read strictly and checked against the organization (and project) asked for;
// refusals become ProjectFailure codes by each store's own table (23505 is invalid input for projects and
// "projects.category_exists" for categories). Other errors reach the caller unchanged.
//
//   talvaris::projects::SupabaseProjectStore store(client);
//   auto page = co_await store.list(organizationId, filter, std::nullopt);
#pragma once

#include <memory>

#include "src/modules/projects/data/project_category_store.h"
#include "src/modules/projects/data/project_customer_share_store.h"
#include "src/modules/projects/data/project_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::projects {

const RefusalCodeTable& projectRefusalCodes();
const RefusalCodeTable& projectCategoryRefusalCodes();

class SupabaseProjectStore final : public ProjectStore {
 public:
  explicit SupabaseProjectStore(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}
  kit::Future<OrganizationProject> get(OrganizationId organizationId, ProjectId projectId) override;
  kit::Future<ProjectPageResult> list(OrganizationId organizationId, ProjectFilter filter,
                                      std::optional<ProjectId> afterId) override;
  kit::Future<ProjectCustomerSearchResult> searchCustomers(OrganizationId organizationId,
                                                           std::string query) override;
  kit::Future<OrganizationProject> command(std::string command, std::int64_t expectedRevision,
                                           OrganizationId organizationId, kit::Json payload,
                                           std::optional<ProjectId> projectId,
                                           std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

class SupabaseProjectCategoryStore final : public ProjectCategoryStore {
 public:
  explicit SupabaseProjectCategoryStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<std::vector<ProjectCategory>> list(OrganizationId organizationId) override;
  kit::Future<ProjectCategory> create(std::string name, OrganizationId organizationId,
                                      std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

class SupabaseProjectCustomerShareStore final : public ProjectCustomerShareStore {
 public:
  explicit SupabaseProjectCustomerShareStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<kit::Json> read(OrganizationId organizationId, ProjectId projectId) override;
  kit::Future<void> save(OrganizationId organizationId, ProjectId projectId,
                         std::int64_t expectedProjectRevision, std::int64_t expectedRevision, bool enabled,
                         std::string title, std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::projects
