// The customer card's portal access section: the customer's portal invitation (pending, with resend and
// cancel; or the newest one's state and a send button) for an owner of the customer's organization while
// the customer-portal module is allowed; nothing for anyone else. Sending may first save the typed e-mail
// as the customer's contact. customerPortalCustomerContribution() is the value the card's registry takes.
//
//   registry actions.push_back(talvaris::customer_portal::customerPortalCustomerContribution());
#pragma once

#include <memory>

#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/modules/customers/model/customer.h"

namespace talvaris {
namespace customers {
class CustomerModuleAction;
}  // namespace customers
}  // namespace talvaris

namespace talvaris::customer_portal {

class CustomerPortalAccessSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerPortalAccessSection(customers::Customer customer, bool readOnly)
      : customer(std::move(customer)), readOnly(readOnly) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const customers::Customer customer;
  const bool readOnly;
};

// Key "customer_portal_access", module customer_portal, sort order 200, owners only, read capability
// "customers.view"; its section is CustomerPortalAccessSection.
const std::shared_ptr<const customers::CustomerModuleAction>& customerPortalCustomerContribution();

// At most 320 characters after trimming and shaped like name@host.domain.
bool isCustomerPortalInvitationEmail(const std::string& text);

}  // namespace talvaris::customer_portal
