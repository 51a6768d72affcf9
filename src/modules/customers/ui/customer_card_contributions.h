// The customer card's slot for other modules' actions (their buttons and records sections): a contribution
// makes its action over the backend client its records are read through. The card's registry is built from
// the product's contributions in module order: every icon key must be one the card presents, the actions of
// modules the product lacks are left out, and the registry validates and orders the rest.
//
//   entry.slots.add(customers::customerCardActionsSlot, customers::customerCardContribution(action));
//   auto registry = customers::buildCustomerModuleActionRegistry(actions, *composition->moduleRegistry());
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "src/module_entry/module_slots.h"
#include "src/modules/customers/ui/customer_module_contracts.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend

namespace talvaris::customers {

struct CustomerCardContribution {
  std::function<std::shared_ptr<const CustomerModuleAction>(std::shared_ptr<kit::backend::Client>)> make;
};

// Hosted by the card; each contributing module's entry adds to it.
extern const ModuleSlot<CustomerCardContribution> customerCardActionsSlot;

// A contribution of one action, or of the action `make` builds over the backend client.
std::shared_ptr<const CustomerCardContribution> customerCardContribution(
    std::shared_ptr<const CustomerModuleAction> action);
std::shared_ptr<const CustomerCardContribution> customerCardContribution(
    std::function<std::shared_ptr<const CustomerModuleAction>(std::shared_ptr<kit::backend::Client>)> make);

// The actions of the slot's contributions, in their order, over `client`.
std::vector<std::shared_ptr<const CustomerModuleAction>> customerCardActionsOf(
    const ModuleSlotContributions& contributions, std::shared_ptr<kit::backend::Client> client);

// The refusal of an icon key the card cannot present.
inline constexpr const char* kMissingPresentationIcon =
    "brak mapowania prezentacyjnego iconKey → presentation icon";

// Every action's icon key must have a presentation icon (a KernelArgumentError "iconKey" otherwise, also
// for actions of absent modules); actions of modules missing from `modules` are left out, the rest
// validated and sorted by the registry.
std::shared_ptr<const CustomerModuleActionRegistry> buildCustomerModuleActionRegistry(
    const std::vector<std::shared_ptr<const CustomerModuleAction>>& actions, const ModuleRegistry& modules);

// customerModuleActionRegistryProvider bound to the product's contributions and modules.
kit::Override customerCardActionRegistryOverride();

// The card's options of a module's records declaration (its source module, capability, title key, fetch,
// route and statuses), the fetch bound to `client`.
template <class Records>
CustomerModuleRecordsSpecOptions customerModuleRecordsSpecOptions(
    const Records& records, std::shared_ptr<kit::backend::Client> client) {
  return CustomerModuleRecordsSpecOptions{
      .sourceModule = records.sourceModule,
      .requiredReadCapability = records.requiredReadCapability,
      .titleKey = records.titleKey,
      .fetch =
          [client = std::move(client), fetch = records.fetch](const CustomerRef& customer,
                                                              std::optional<std::string> afterId) {
            return fetch(client, customer, std::move(afterId));
          },
      .routeFor = [routeOf = records.routeOf](
                      const CustomerModuleRecord& record) { return routeOf(record.sourceRecordId); },
      .allowedStatuses =
          std::set<std::string>(records.allowedStatuses.begin(), records.allowedStatuses.end())};
}

}  // namespace talvaris::customers
