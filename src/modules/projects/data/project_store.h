// ProjectStore: the projects port (get, list, customer search, command) with its filter and result values.
// The backend adapter is SupabaseProjectStore (supabase_project_store.h); the composition binds it to
// projectStoreProvider (logic/project_providers.h).
//
//   ProjectPageResult page = co_await store->list(organizationId, filter, /*afterId=*/std::nullopt);
//   OrganizationProject saved = co_await store->command("create", 0, organizationId, payload, std::nullopt,
//   id);
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/time/date.h"
#include "src/core/ids.h"
#include "src/modules/projects/model/organization_project.h"
#include "src/modules/projects/model/project_ids.h"

namespace talvaris::projects {

struct ProjectFilter {
  std::string searchText{};
  std::optional<ProjectStatus> status{};
  std::optional<CustomerId> customerId{};
  std::optional<ProjectCategoryId> categoryId{};
  std::optional<kit::Date> dueFrom{};
  std::optional<kit::Date> dueUntil{};
  bool includeArchived = false;

  // Any field away from the default (include-archived alone counts).
  bool hasSelection() const;
  friend bool operator==(const ProjectFilter&, const ProjectFilter&) = default;
};

struct ProjectFilterHash {
  std::size_t operator()(const ProjectFilter& filter) const;
};

// At most 50 projects of one organization, distinct, in the backend's order; the cursor is the last id.
struct ProjectPageResult {
  std::vector<OrganizationProject> projects;
  std::optional<ProjectId> nextCursor;
};

// `available` false: customers cannot be offered at all, and the list is empty.
struct ProjectCustomerSearchResult {
  bool available = false;
  std::vector<ProjectCustomerRef> customers;  // at most 20, distinct ids
};

class ProjectStore {
 public:
  virtual ~ProjectStore() = default;
  // Exactly the project with these ids.
  virtual kit::Future<OrganizationProject> get(OrganizationId organizationId, ProjectId projectId) = 0;
  // The page after the project `afterId` (the previous page's cursor).
  virtual kit::Future<ProjectPageResult> list(OrganizationId organizationId, ProjectFilter filter,
                                              std::optional<ProjectId> afterId) = 0;
  virtual kit::Future<ProjectCustomerSearchResult> searchCustomers(OrganizationId organizationId,
                                                                   std::string query) = 0;
  // "create" (expected revision 0, no project id), "update", "archive", "restore"; the stored project.
  virtual kit::Future<OrganizationProject> command(std::string command, std::int64_t expectedRevision,
                                                   OrganizationId organizationId, kit::Json payload,
                                                   std::optional<ProjectId> projectId,
                                                   std::string requestId) = 0;
};

}  // namespace talvaris::projects
