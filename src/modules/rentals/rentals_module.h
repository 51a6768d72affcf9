// The rentals module's registration: everything the product composition takes from it (its extensions,
// the "/rentals" page and the root-scope bindings of its port), in one value the composition root lists.
//
//   const talvaris::rentals::RentalsModuleRegistration rentals =
//   talvaris::rentals::rentalsModuleRegistration(); modules.push_back({.name = "rentals", .extensions =
//   rentals.extensions, ...});
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/state/provider_container.h"
#include "kit/ui/widget.h"

namespace talvaris {
class TalvarisExtension;
}

namespace talvaris::rentals {

struct RentalsModuleRegistration {
  // The resources module's (which rentals need) and the rentals module's.
  std::vector<std::shared_ptr<const TalvarisExtension>> extensions;
  // Workspace paths and their screens.
  std::vector<std::pair<std::string, std::function<kit::ui::WidgetPtr()>>> pages;
  // `rentalsStoreProvider` bound to the backend adapter over the shared client.
  std::function<std::vector<kit::Override>()> overrides;
};

RentalsModuleRegistration rentalsModuleRegistration();

}  // namespace talvaris::rentals
