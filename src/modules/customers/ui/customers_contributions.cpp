// The customers' dashboard tile and the locations action.
#include "src/modules/customers/ui/customers_contributions.h"

#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/ui/customer_locations_dialog.h"
#include "src/modules/customers/ui/customer_module_slot.h"
#include "src/platform/dashboard_contribution.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::customers {

// locationsCustomerModuleAction builds its own key from the same text instead of using this
// constant, so the two strings have to change together.
const CustomerModuleActionKey manageCustomerLocationsActionKey("manage_customer_locations");

std::shared_ptr<const DashboardContribution> customersDashboardContribution() {
  // Built on the first call and kept for the life of the program; each later call returns the same
  // shared object. C++ guarantees that simultaneous first calls build it once.
  static const auto contribution =
      std::make_shared<const DashboardContribution>(DashboardContribution::Fields{
          .metricId = "customers.active_count",
          .moduleKey = module_keys::customers(),
          .capabilityKey = customers::kViewCapability,
          .titleKey = "dashboardCustomers",
          .sortOrder = 100,
          .icon = DashboardMetricIcon::people,
          .targetKey = std::string("customers.list"),
          .rpcReader = [](const DashboardMetricRpc& rpc, const DashboardMetricRequest& request) {
            // The fault matrix test spells out this function name in its request path, so a rename
            // has to reach the test too.
            return readDashboardMetricRpc(rpc, "get_customers_dashboard_metric_v1", request);
          }});
  return contribution;
}

std::shared_ptr<const CustomerModuleAction> locationsCustomerModuleAction() {
  // One shared instance again. Its open handler captures nothing, so it carries no customer or
  // session from one opening to the next.
  static const auto action = std::make_shared<const CustomerModuleAction>(CustomerModuleActionOptions{
      .key = CustomerModuleActionKey("manage_customer_locations"),
      .requiredModuleKey = module_keys::locations(),
      .displayNameKey = "moduleLocationsName",
      .iconKey = "locations",
      .sortOrder = 100,
      .open = [](CustomerModuleOpenArguments a) -> kit::Future<void> {
        // The arguments arrive by value, so their parts can be moved into the opening.
        CustomerLocationsOpening opening{.customer = std::move(a.customer),
                                         .openedFingerprint = std::move(a.openedFingerprint),
                                         .openedSnapshot = std::move(a.openedSnapshot),
                                         .authEpoch = a.authEpoch};
        // The context is dereferenced untested, so the caller must supply one. The dialog's own
        // future is returned, and it completes when that one does.
        return showCustomerLocations(*a.context, std::move(opening));
      }});
  return action;
}

}  // namespace talvaris::customers
