// The customer portal's entry.
#include "src/modules/customer_portal/customer_portal_module.h"
#include "src/modules/customer_portal/ui/customer_portal_access_section.h"
#include "src/modules/customers/ui/customer_card_contributions.h"

#include "src/modules/customer_portal/customer_portal_bindings.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/texts/customer_portal_keyed_texts.h"
#include "src/modules/customer_portal/texts/customer_portal_strings.h"
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"
#include "src/modules/customer_portal/ui/portal_service_requests.h"

namespace talvaris::customer_portal {

// Assembles the entry through which the portal joins the product: its module definition, a factory
// for its overrides, its text tables and its contributions to two slots. One slot belongs to the
// portal itself, the other to the customer card, which is how the access section appears there
// without the card naming the portal.
ModuleEntry moduleEntry() {
  // The overrides come from a callback, so they are built when the entry's user asks for them; the
  // context is not needed.
  ModuleEntry entry{.name = "customer_portal",
                    .module = customerPortalExtension(),
                    .rootOverrides = [](const ModuleContext&) { return customerPortalProviderOverrides(); }};
  entry.slots.add(customerPortalSectionsSlot, talvarisCustomerPortalServiceRequestsSection());
  // Only the keyed table also carries sentence keys, taken from a texts object made for "en".
  entry.texts = {{.file = "src/modules/customer_portal/texts/customer_portal_keyed_texts.inc",
                  .rows = customerPortalKeyedTextTable(),
                  .sentenceKeys = CustomerPortalTexts("en").table().sentenceKeys},
                 {.file = "src/modules/customer_portal/texts/customer_portal_texts.inc",
                  .rows = customerPortalTextTable()}};
  // The portal access section on the customer card.
  entry.slots.add(customers::customerCardActionsSlot,
                  customers::customerCardContribution(customerPortalCustomerContribution()));
  return entry;
}

}  // namespace talvaris::customer_portal
