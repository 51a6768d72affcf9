// The customer card's bindings in the composition root: the card store over the backend client, and the
// card's contribution registry built from the product's contributions and checked against its modules.
//
//   std::vector<kit::Override> overrides = customerCardProviderOverrides();
#pragma once

#include <memory>
#include <vector>

#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class CustomerCardStore;
class CustomerModuleAction;
class CustomerPortalContactStore;

std::vector<kit::Override> customerCardProviderOverrides();

// The service requests' contribution as a card action: its button, and its records section fed through
// `client`.
std::shared_ptr<const CustomerModuleAction> serviceRequestsCustomerAction(
    std::shared_ptr<kit::backend::Client> client);

// The work orders' records section on the card, fed through `client`.
std::shared_ptr<const CustomerModuleAction> workOrdersCustomerAction(
    std::shared_ptr<kit::backend::Client> client);

// The portal section's contact e-mail over the card: reads the card's rights and revision, and saves the
// e-mail as the card command "relationship.update".
std::shared_ptr<const CustomerPortalContactStore> customerPortalContactStoreOver(
    std::shared_ptr<CustomerCardStore> card);

}  // namespace talvaris
