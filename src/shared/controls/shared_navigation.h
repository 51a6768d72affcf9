// How shared controls reach the workspace router without knowing it: the shell binds a function that
// goes to a location.
//
//   ref.read(talvaris::appNavigateToLocationProvider)("/customers");
#pragma once

#include <functional>
#include <string>

#include "kit/state/provider.h"

namespace talvaris {

// Unbound it fails with a StateError naming the missing composition.
extern const kit::Provider<std::function<void(const std::string&)>> appNavigateToLocationProvider;

}  // namespace talvaris
