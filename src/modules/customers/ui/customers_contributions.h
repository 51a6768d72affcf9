// What the customers and locations modules contribute elsewhere: the dashboard tile of active customers
// and the customer card's locations action.
//
//   extension->withDashboardContributions({talvaris::customers::customersDashboardContribution()});
#pragma once

#include <memory>

#include "src/modules/customers/ui/customer_module_contracts.h"

namespace talvaris {
class DashboardContribution;
}  // namespace talvaris

namespace talvaris::customers {

extern const CustomerModuleActionKey manageCustomerLocationsActionKey;  // "manage_customer_locations"

// "customers.active_count" (get_customers_dashboard_metric_v1), sort order 100, target "customers.list".
std::shared_ptr<const DashboardContribution> customersDashboardContribution();

// Opens the customer's locations over the card.
std::shared_ptr<const CustomerModuleAction> locationsCustomerModuleAction();

}  // namespace talvaris::customers
