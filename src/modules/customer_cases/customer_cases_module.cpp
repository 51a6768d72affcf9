// The customer cases' entry.
#include "src/modules/customer_cases/customer_cases_module.h"
#include "src/modules/customers/ui/customer_card_contributions.h"

#include "src/modules/customer_cases/customer_cases_bindings.h"
#include "src/modules/customer_cases/logic/customer_cases_definitions.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"
#include "src/modules/customer_cases/ui/customer_cases_contributions.h"
#include "src/modules/customer_cases/ui/customer_cases_page.h"
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::customer_cases {

// Puts together what the application needs to take in the customer cases: definition, gated route,
// bindings, texts and the contributions to other modules' screens. The page and the bindings are
// given as functions, so widgets and overrides are made when the application asks for them and not
// while the entry is built. The slots are owned by the customer portal and the customers module;
// this module only adds to them.
ModuleEntry moduleEntry() {
  // Designated initializers must keep the order in which ModuleEntry declares its fields; the
  // slots and texts are filled in afterwards.
  ModuleEntry entry{.name = "customer_cases",
                    .module = customerCasesExtension(),
                    .routes = {{.route = {.path = "/customer-cases", .gate = module_keys::customerCases()},
                                .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                  return kit::ui::make<CustomerCasesPage>();
                                }}},
                    .storeProviders = [](const ModuleContext&) { return customerCaseBindings(); }};
  // "My cases" in the customer portal.
  entry.slots.add(customer_portal::customerPortalSectionsSlot, customerCasesPortalSection());
  entry.texts = {{.file = "src/modules/customer_cases/texts/customer_cases_texts.inc",
                  .rows = customerCasesTextTable()}};
  entry.slots.add(customers::customerCardActionsSlot,
                  customers::customerCardContribution(customerCasesCustomerAction()));
  return entry;
}

}  // namespace talvaris::customer_cases
