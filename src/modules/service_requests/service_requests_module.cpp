// The service requests' entry.
#include "src/modules/service_requests/service_requests_module.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/service_requests/ui/service_requests_customer_contribution.h"

#include "kit/ui/basic_layout.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/service_requests_bindings.h"
#include "src/modules/service_requests/texts/service_request_strings.h"
#include "src/modules/service_requests/texts/service_requests_keyed_texts.h"
#include "src/modules/service_requests/ui/service_request_details_page.h"
#include "src/modules/service_requests/ui/service_requests_page.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::service_requests {

// Assembles the value through which the application learns of this module: its definition, two
// routes, provider overrides, text tables and a customer card action. The list route and the
// details route share one module gate, and their pages are built by callbacks from the route's
// arguments. The overrides come from serviceRequestProviderOverrides(), which binds the stores
// those pages work with.
ModuleEntry moduleEntry() {
  const ModuleKey gate = module_keys::serviceRequests();
  // Designated initializers must follow the order in which ModuleEntry declares its members, so
  // these cannot be rearranged freely.
  ModuleEntry entry{
      .name = "service_requests",
      .module = serviceRequestsExtension(),
      .routes =
          {{.route = {.path = "/service-requests", .gate = gate, .query = {{"scope", std::string("all")}}},
            .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
              // A missing scope falls back to "all", the same value as the route's query default
              // above; change the two together.
              return kit::ui::make<ServiceRequestsPage>(a.optionalValue("scope").value_or("all"));
            }},
           {.route = {.path = "/service-requests/:serviceRequestId",
                      .gate = gate,
                      .detail = WorkspaceDetailCheck::serviceRequests,
                      .backLocation = "/service-requests"},
            .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
              if (!a.fingerprint) return kit::ui::SizedBox::shrink();  // the router shows its own page
              // The fingerprint may be dereferenced only because the check above has already
              // returned for an empty one.
              return kit::ui::make<ServiceRequestDetailsPage>(
                  ServiceRequestId::from(a.value("serviceRequestId")), *a.fingerprint);
            }}},
      .rootOverrides = [](const ModuleContext&) { return serviceRequestProviderOverrides(); }};
  // Each table is paired with the path of the .inc file its rows come from, so moving such a file
  // means changing the path here as well. Only the keyed table also hands over sentence keys.
  entry.texts = {{.file = "src/modules/service_requests/texts/service_request_texts.inc",
                  .rows = serviceRequestTextTable()},
                 {.file = "src/modules/service_requests/texts/service_requests_keyed_texts.inc",
                  .rows = serviceRequestsKeyedTextTable(),
                  .sentenceKeys = ServiceRequestsTexts("en").table().sentenceKeys}};
  // The general request action and the requests' records on the customer card.
  entry.slots.add(customers::customerCardActionsSlot,
                  customers::customerCardContribution(&serviceRequestsCustomerAction));
  return entry;
}

}  // namespace talvaris::service_requests
