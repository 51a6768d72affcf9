// The personal commerce module's entry.
#include "src/modules/personal_commerce/personal_commerce_module.h"

#include "src/core/app_settings_providers.h"
#include "src/modules/personal_commerce/data/personal_commerce_store.h"
#include "src/modules/personal_commerce/texts/invoice_strings.h"
#include "src/modules/personal_commerce/ui/personal_commerce_catalog_panel.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"

namespace talvaris::personal_commerce {

// Builds the entry that plugs this module into the application: two provider overrides and one
// table of texts. The first override wraps the personal tools adapter in a commerce store, after
// handing the adapter the checkout host if the settings name one. The second supplies the builder
// of the catalogue's header panel, which passes the account-opening callback on to it.
ModuleEntry moduleEntry() {
  ModuleEntry entry{.name = "personal_commerce", .rootOverrides = [](const ModuleContext&) {
                      return std::vector<kit::Override>{
                          personalCommerceStoreProvider.overrideWith(
                              [](kit::Ref& ref) -> std::shared_ptr<PersonalCommerceStore> {
                                std::shared_ptr<TalvarisPersonalToolsAdapter> adapter =
                                    ref.watch(talvarisPersonalToolsAdapterProvider);
                                // Without an adapter the store is null, so readers of the provider
                                // have to allow for that.
                                if (!adapter) return nullptr;
                                try {
                                  // The host is set before the store is made over the same
                                  // adapter. An empty host is not passed on and leaves the
                                  // adapter's own value in place.
                                  if (const std::string host = ref.watch(checkoutHostProvider); !host.empty())
                                    adapter->setCheckoutHost(host);
                                } catch (const kit::StateError&) {
                                  // no settings: the adapter's default host
                                }
                                return personalCommerceStoreOf(adapter);
                              }),
                          talvarisToolsCatalogHeaderProvider.overrideWithValue(
                              ToolsCatalogHeaderBuilder([](std::function<void()> openAccount) {
                                return kit::ui::make<PersonalCommerceCatalogPanel>(std::move(openAccount));
                              }))};
                    }};
  entry.texts = {
      {.file = "src/modules/personal_commerce/texts/invoice_texts.inc", .rows = invoiceTextTable()}};
  return entry;
}

}  // namespace talvaris::personal_commerce
