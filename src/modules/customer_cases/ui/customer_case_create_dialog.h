// The create dialog of a customer case, under the dialog guard of the scope record it was opened for.
#pragma once

#include <memory>
#include <optional>

#include "kit/async/future.h"
#include "kit/ui/widget.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"

namespace talvaris::customer_cases {

// Opens the create dialog (a tap outside does not close it); the new case, or none when it was closed.
kit::Future<std::optional<CustomerCase>> showCreateCustomerCaseDialog(kit::ui::BuildContext& context,
                                                                      ScopeRecord scope,
                                                                      std::optional<CustomerId> customerId);

}  // namespace talvaris::customer_cases
