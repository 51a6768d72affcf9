// The customers module's entry.
#include "src/modules/customers/customers_module.h"

#include "src/core/backend_client_provider.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/customers/ui/customer_details_page.h"
#include "src/modules/customers/ui/customers_contributions.h"
#include "src/modules/customers/ui/customers_page.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::customers {

// Builds a plain description and opens nothing itself: the pages, the store and the overrides are
// lambdas that run later, when the holder of the entry calls them.
ModuleEntry moduleEntry() {
  // Both routes share this key, so the list and the details page are gated by the same module.
  const ModuleKey gate = module_keys::customers();
  ModuleEntry entry{
      .name = "customers",
      .module = customersExtension(),
      .alsoDefines = {locationsExtension()},
      .dashboardTiles = {customersDashboardContribution()},
      .routes = {{.route = {.path = "/customers", .gate = gate},
                  .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                    return kit::ui::make<CustomersPage>();
                  }},
                 {.route = {.path = "/customers/:customerId",
                            .gate = gate,
                            .query = {{"organizationId", std::string()}}},
                  .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
                    // customerId comes from the path and organizationId from the query declared on
                    // the route. Both names must match the strings used there: /customers/c-7
                    // gives "c-7" for customerId.
                    return customerDetailsPageAt(a.value("organizationId"), a.value("customerId"));
                  }}},
      // The card's store over the backend client.
      .storeProviders =
          [](const ModuleContext&) {
            // Without this override a read of customerCardStoreProvider throws, because its
            // default body only reports the missing binding.
            return std::vector<kit::Override>{customerCardStoreProvider.overrideWith(
                [](kit::Ref& ref) -> std::shared_ptr<CustomerCardStore> {
                  // The client is taken from its provider when the store is first needed, so
                  // building the entry requires no backend.
                  return std::make_shared<SupabaseCustomerCardStore>(ref.watch(backendClientProvider));
                })};
          },
      // The card's actions: the contributions of the product's modules to its slot.
      .rootOverrides =
          [](const ModuleContext&) {
            return std::vector<kit::Override>{customerCardActionRegistryOverride()};
          }};
  // The locations action reaches the customer card through the slot, so the card needs no direct
  // reference to it. It is added here because the locations extension is defined by this same
  // entry.
  entry.slots.add(customerCardActionsSlot, customerCardContribution(locationsCustomerModuleAction()));
  // The "en" texts are created only to obtain their sentenceKeys; the rows come from the separate
  // keyed table.
  entry.texts = {{.file = "src/modules/customers/texts/customers_keyed_texts.inc",
                  .rows = customersKeyedTextTable(),
                  .sentenceKeys = CustomersTexts("en").table().sentenceKeys}};
  return entry;
}

}  // namespace talvaris::customers
