// CustomersPage: the organization workspace's list of customers ("/customers"): the title with the add
// action, active and archived customers, the search field and the customer table with its row actions.
// Checks first that the acting person may open the customers screen; a changed organization context
// builds a fresh view.
//
//   make<CustomersPage>()
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::customers {

class CustomersPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

// The card's location: "/customers/<id>?organizationId=<organization>", each part encoded.
std::string customerCardLocation(const CustomerId& customerId, const OrganizationId& organizationId);

}  // namespace talvaris::customers
