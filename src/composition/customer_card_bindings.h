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

namespace customers {
class CustomerCardStore;
class CustomerModuleAction;
class CustomerModuleActionRegistry;
class CustomerModuleRecordsSpec;
}  // namespace customers
namespace customer_portal {
class CustomerPortalContactStore;
}  // namespace customer_portal
class ModuleRegistry;
class TalvarisCompositionRoot;

std::vector<kit::Override> customerCardProviderOverrides();

// The product's card actions, in this order: customer cases, locations, devices, portal access, device
// analytics, service requests, work orders; the records sections read through `client`.
std::vector<std::shared_ptr<const customers::CustomerModuleAction>> talvarisProductCustomerModuleActions(
    std::shared_ptr<kit::backend::Client> client);

// Every action's icon key must have a presentation icon (a KernelArgumentError "iconKey" otherwise, also
// for actions of absent modules); actions of modules missing from `modules` are left out, the rest
// validated and sorted by the registry.
std::shared_ptr<const customers::CustomerModuleActionRegistry> buildTalvarisCustomerModuleActionRegistry(
    const std::vector<std::shared_ptr<const customers::CustomerModuleAction>>& actions,
    const ModuleRegistry& modules);
// The product's actions against the root's modules.
std::shared_ptr<const customers::CustomerModuleActionRegistry> buildTalvarisCustomerModuleActionRegistry(
    const TalvarisCompositionRoot& root);

// The service requests' and the work orders' records on the card, read through `client`; a page is read
// with CustomerModuleRecordsSpec::parse (another organization's or customer's page is refused).
std::shared_ptr<const customers::CustomerModuleRecordsSpec> serviceRequestsCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client);
std::shared_ptr<const customers::CustomerModuleRecordsSpec> workOrdersCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client);

// The service requests' contribution as a card action: its button, and its records section fed through
// `client`.
std::shared_ptr<const customers::CustomerModuleAction> serviceRequestsCustomerAction(
    std::shared_ptr<kit::backend::Client> client);

// The work orders' records section on the card, fed through `client`.
std::shared_ptr<const customers::CustomerModuleAction> workOrdersCustomerAction(
    std::shared_ptr<kit::backend::Client> client);

// The portal section's contact e-mail over the card: reads the card's rights and revision, and saves the
// e-mail as the card command "relationship.update".
std::shared_ptr<const customer_portal::CustomerPortalContactStore> customerPortalContactStoreOver(
    std::shared_ptr<customers::CustomerCardStore> card);

}  // namespace talvaris
