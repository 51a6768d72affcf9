// What the customer cases module contributes elsewhere: the customer card's "customer_cases" action whose
// section lists that customer's cases (and raises new ones for them).
//
//   registry.push_back(talvaris::customerCasesCustomerAction());
#pragma once

#include <memory>

namespace talvaris {

class CustomerModuleAction;

// Key "customer_cases", module "customer_cases", sort order 180, read capability "customer_cases.view".
std::shared_ptr<const CustomerModuleAction> customerCasesCustomerAction();

}  // namespace talvaris
