// The customers module's entry.
#include "src/modules/customers/customers_module.h"

#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/customers/ui/customer_details_page.h"
#include "src/modules/customers/ui/customers_contributions.h"
#include "src/modules/customers/ui/customers_page.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::customers {

ModuleEntry moduleEntry() {
  const ModuleKey gate = module_keys::customers();
  // The card's store and the contributions other modules make to it are bound by the root, which knows
  // those modules (src/composition/customer_card_bindings.h).
  ModuleEntry entry{.name = "customers",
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
                                  return customerDetailsPageAt(a.value("organizationId"),
                                                               a.value("customerId"));
                                }}}};
  entry.texts = {{.file = "src/modules/customers/texts/customers_keyed_texts.inc",
                  .rows = customersKeyedTextTable(),
                  .sentenceKeys = CustomersTexts("en").table().sentenceKeys}};
  return entry;
}

}  // namespace talvaris::customers
