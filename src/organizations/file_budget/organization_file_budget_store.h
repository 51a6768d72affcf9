// OrganizationFileBudgetStore: a platform administrator reads and sets an organization's file budget. The
// composition root binds the backend adapter; until then reading the provider is a StateError.
//
//   auto store = ref.read(talvaris::organizationFileBudgetStoreProvider);
//   auto budget = co_await store->getBudgetAdmin("org-1");
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/organizations/file_budget/organization_file_budget.h"

namespace talvaris {

struct OrganizationFileBudgetWrite {
  OrganizationId organizationId;
  std::int64_t limitBytes = 0;
  std::int64_t expectedRevision = 0;
  std::string requestId{};
  std::string reason{};
  friend bool operator==(const OrganizationFileBudgetWrite&, const OrganizationFileBudgetWrite&) = default;
};

// Both fail only with OrganizationFileBudgetFailure.
class OrganizationFileBudgetStore {
 public:
  virtual ~OrganizationFileBudgetStore() = default;
  virtual kit::Future<OrganizationFileBudget> getBudgetAdmin(OrganizationId organizationId) = 0;
  virtual kit::Future<OrganizationFileBudget> setBudgetAdmin(OrganizationFileBudgetWrite write) = 0;
};

extern const kit::Provider<std::shared_ptr<OrganizationFileBudgetStore>> organizationFileBudgetStoreProvider;

}  // namespace talvaris
