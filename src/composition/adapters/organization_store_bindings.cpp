// Numbering and the file budget bound to the backend.
#include "src/composition/adapters/organization_store_bindings.h"

#include "src/composition/adapters/supabase_entity_numbering_store.h"
#include "src/composition/adapters/supabase_organization_file_budget_store.h"
#include "src/core/backend_client_provider.h"

namespace talvaris {

// Makes the two overrides that put backend stores behind the numbering and file budget ports.
// Building the list creates no store: each closure makes one when it runs, over the client it
// watches, and returns it as the port type, hiding the adapter.
std::vector<kit::Override> organizationStoreBindings() {
  return {
      entityNumberingStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<EntityNumberingStore> {
        return std::make_shared<SupabaseEntityNumberingStore>(ref.watch(backendClientProvider));
      }),
      organizationFileBudgetStoreProvider.overrideWith(
          [](kit::Ref& ref) -> std::shared_ptr<OrganizationFileBudgetStore> {
            return std::make_shared<SupabaseOrganizationFileBudgetStore>(ref.watch(backendClientProvider));
          })};
}

}  // namespace talvaris
