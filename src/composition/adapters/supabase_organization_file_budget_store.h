// SupabaseOrganizationFileBudgetStore: the platform operator's read and write of an organization's file
// budget over two RPCs. Nothing but OrganizationFileBudgetFailure leaves it: refusals map by code, and
// every other error (transport, a reply that is not a budget) is "unconfirmed".
//
//   talvaris::SupabaseOrganizationFileBudgetStore store(client);
//   auto budget = co_await store.getBudgetAdmin("org-1");
#pragma once

#include <memory>

#include "src/organizations/file_budget/organization_file_budget_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class SupabaseOrganizationFileBudgetStore final : public OrganizationFileBudgetStore {
 public:
  explicit SupabaseOrganizationFileBudgetStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<OrganizationFileBudget> getBudgetAdmin(OrganizationId organizationId) override;
  kit::Future<OrganizationFileBudget> setBudgetAdmin(OrganizationFileBudgetWrite write) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris
