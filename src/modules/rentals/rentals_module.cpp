// The rentals module's registration.
#include "src/modules/rentals/rentals_module.h"

#include "kit/state/ref.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/rentals/data/supabase_rentals_store.h"
#include "src/modules/rentals/model/rentals_definition.h"
#include "src/modules/rentals/ui/rentals_page.h"
#include "src/modules/resources/model/resources_module.h"

namespace talvaris::rentals {

RentalsModuleRegistration rentalsModuleRegistration() {
  return RentalsModuleRegistration{
      .extensions = {resources::resourcesExtension(), rentalsExtension()},
      .pages = {{"/rentals", [] { return kit::ui::make<RentalsPage>(); }}},
      .overrides = [] {
        return std::vector<kit::Override>{
            rentalsStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<RentalsStore> {
              return std::make_shared<SupabaseRentalsStore>(ref.watch(backendClientProvider));
            })};
      }};
}

}  // namespace talvaris::rentals
