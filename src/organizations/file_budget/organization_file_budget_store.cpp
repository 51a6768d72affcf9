// The budget store's provider: bound by the composition root.
#include "src/organizations/file_budget/organization_file_budget_store.h"

namespace talvaris {

const kit::Provider<std::shared_ptr<OrganizationFileBudgetStore>> organizationFileBudgetStoreProvider(
    [](kit::Ref&) -> std::shared_ptr<OrganizationFileBudgetStore> {
      throw kit::StateError("Organization file budget binding missing");
    });

}  // namespace talvaris
