// The customer card's slot and the registry of its contributions.
#include "src/modules/customers/ui/customer_card_contributions.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "src/core/backend_client_provider.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris::customers {

namespace {

// The icon keys the card can present; every action's icon key must be one of them.
constexpr std::string_view kCustomerActionIconKeys[] = {"locations",        "portal",  "analytics",
                                                        "service_requests", "devices", "work_orders"};

// The match is exact, so a different case or an empty key is refused.
bool hasPresentationIcon(const std::string& iconKey) {
  return std::find(std::begin(kCustomerActionIconKeys), std::end(kCustomerActionIconKeys), iconKey) !=
         std::end(kCustomerActionIconKeys);
}

}  // namespace

const ModuleSlot<CustomerCardContribution> customerCardActionsSlot("customers.cardActions");

// Wraps a finished action in a maker that ignores the client, so each registry build gets the same
// action object. The lambda selects the overload below, so this does not call itself.
std::shared_ptr<const CustomerCardContribution> customerCardContribution(
    std::shared_ptr<const CustomerModuleAction> action) {
  return customerCardContribution(
      [action = std::move(action)](std::shared_ptr<kit::backend::Client>) { return action; });
}

// `make` must hold a callable, since customerCardActionsOf calls it without testing it.
std::shared_ptr<const CustomerCardContribution> customerCardContribution(
    std::function<std::shared_ptr<const CustomerModuleAction>(std::shared_ptr<kit::backend::Client>)> make) {
  return std::make_shared<const CustomerCardContribution>(CustomerCardContribution{.make = std::move(make)});
}

// Each call runs the makers again, and they all share the one client.
std::vector<std::shared_ptr<const CustomerModuleAction>> customerCardActionsOf(
    const ModuleSlotContributions& contributions, std::shared_ptr<kit::backend::Client> client) {
  std::vector<std::shared_ptr<const CustomerModuleAction>> actions;
  for (const std::shared_ptr<const CustomerCardContribution>& contribution :
       contributions.of(customerCardActionsSlot))
    actions.push_back(contribution->make(client));
  return actions;
}

std::shared_ptr<const CustomerModuleActionRegistry> buildCustomerModuleActionRegistry(
    const std::vector<std::shared_ptr<const CustomerModuleAction>>& actions, const ModuleRegistry& modules) {
  // All icons are checked before any action is filtered, so an unknown key such as "invoices"
  // throws even when its module is absent, and a wrong declaration shows up in every product.
  for (const auto& action : actions) {
    if (!hasPresentationIcon(action->options().iconKey))
      throw KernelArgumentError("iconKey", action->options().iconKey, kMissingPresentationIcon);
  }
  // Filtering keeps the incoming order; the registry receives just the actions whose required
  // module is present.
  std::vector<std::shared_ptr<const CustomerModuleAction>> present;
  for (const auto& action : actions) {
    if (modules.contains(action->requiredModuleKey())) present.push_back(action);
  }
  return std::make_shared<const CustomerModuleActionRegistry>(std::move(present), modules);
}

kit::Override customerCardActionRegistryOverride() {
  // The composition, the contributions and the client are all watched, so a change in one of them
  // builds a new registry, running the makers again with the current client.
  return customerModuleActionRegistryProvider.overrideWith([](kit::Ref& ref) {
    // The local pointer keeps the composition alive while the build reads its module registry by
    // reference.
    std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
    return buildCustomerModuleActionRegistry(
        customerCardActionsOf(*ref.watch(moduleSlotContributionsProvider), ref.watch(backendClientProvider)),
        *composition->moduleRegistry());
  });
}

}  // namespace talvaris::customers
