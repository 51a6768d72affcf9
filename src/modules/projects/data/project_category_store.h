// ProjectCategoryStore: lists and creates an organization's project categories. Failures are
// ProjectFailure codes (a taken name is "projects.category_exists"); the adapter is
// SupabaseProjectCategoryStore.
//
//   ProjectCategory made = co_await store->create("Hale", organizationId, requestId);   // name trimmed
#pragma once

#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/projects/model/project_category.h"

namespace talvaris::projects {

class ProjectCategoryStore {
 public:
  virtual ~ProjectCategoryStore() = default;
  // In the backend's order. The adapter does not compare the categories' organizations; the loader does.
  virtual kit::Future<std::vector<ProjectCategory>> list(OrganizationId organizationId) = 0;
  virtual kit::Future<ProjectCategory> create(std::string name, OrganizationId organizationId,
                                              std::string requestId) = 0;
};

}  // namespace talvaris::projects
