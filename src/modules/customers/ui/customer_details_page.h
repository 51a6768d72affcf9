// CustomerDetailsPage: one customer card of the active organization at /customers/:customerId (or
// embedded in CustomerCoreDetailsDialog): the name and state, the bound party with its registry and
// profile-link sections, the private relationship data, the four paged lists of entries (contacts,
// addresses, activities, change history) and the contributions of other modules. Edit, archive and the
// entry actions are offered only while the card and the person's capabilities allow them.
//
//   customerDetailsPageAt("org-1", "c-1");  // the route's query and path
//   router->push(customerCardLocation(customer.id, customer.serviceCompanyId));  // customers_page.h
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ui/consumer.h"
#include "src/modules/customers/model/customer.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::customers {

struct CustomerDetailsPageOptions {
  std::optional<Customer> customer{};
  std::optional<OrganizationId> organizationId{};
  std::optional<CustomerId> customerId{};
  bool embedded = false;
  std::optional<ActiveOrganizationContextSnapshot> openedSnapshot{};
  std::optional<int> authEpoch{};
};

class CustomerDetailsPage final : public kit::ui::ConsumerWidget {
 public:
  explicit CustomerDetailsPage(CustomerDetailsPageOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const CustomerDetailsPageOptions options;
};

// The card addressed by outside text (the route's query and path), each id read once, trimmed; a blank
// one names nothing, and the card shows as unavailable.
kit::ui::WidgetPtr customerDetailsPageAt(std::string_view organizationId, std::string_view customerId);

// The card of one customer in a dialog, bound to the snapshot and sign-in captured when it first shows.
class CustomerCoreDetailsDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerCoreDetailsDialog(Customer customer, ActiveOrganizationContextFingerprint fingerprint)
      : customer(std::move(customer)), fingerprint(std::move(fingerprint)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Customer customer;
  const ActiveOrganizationContextFingerprint fingerprint;
};

// The customers table's edit dialog: the customer form for that customer, reloading the customers list
// after a save.
class EditCustomerDialog final : public kit::ui::ConsumerWidget {
 public:
  explicit EditCustomerDialog(Customer customer) : customer(std::move(customer)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const Customer customer;
};

}  // namespace talvaris::customers
