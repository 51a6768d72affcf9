// What the customer cases module contributes elsewhere: the customer card's "customer_cases" action whose
// section lists that customer's cases (and raises new ones for them), and the portal's "customer_cases"
// section, where a customer lists and raises their own cases.
//
//   registry.push_back(talvaris::customer_cases::customerCasesCustomerAction());
#pragma once

#include <memory>

namespace talvaris {
namespace customers {
class CustomerModuleAction;
}  // namespace customers
namespace customer_portal {
class CustomerPortalSection;
}  // namespace customer_portal
}  // namespace talvaris

namespace talvaris::customer_cases {

// Key "customer_cases", module "customer_cases", sort order 180, read capability "customer_cases.view".
std::shared_ptr<const customers::CustomerModuleAction> customerCasesCustomerAction();
// Key "customer_cases", module "customer_cases", sort order 50, label "customerCasesSectionTitle".
std::shared_ptr<const customer_portal::CustomerPortalSection> customerCasesPortalSection();

}  // namespace talvaris::customer_cases
