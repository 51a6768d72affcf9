// How shared controls reach the workspace router without knowing it: the shell binds a function that
// goes to a location, ones that push a location, and one that closes a pushed page.
//
//   ref.read(talvaris::appNavigateToLocationProvider)("/customers");
//   if (!ref.read(talvaris::appGoBackProvider)()) { /* nothing was pushed */ }
#pragma once

#include <functional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"

namespace talvaris {

// Unbound it fails with a StateError naming the missing composition.
extern const kit::Provider<std::function<void(const std::string&)>> appNavigateToLocationProvider;
// Opens a location on top of the current page, so that going back returns; unbound it goes to the
// location through appNavigateToLocationProvider.
extern const kit::Provider<std::function<void(const std::string&)>> appPushLocationProvider;
// Opens a location on top of the current page and completes once that page closes (a list reloads after
// the details it opened); unbound it goes to the location and completes at once.
extern const kit::Provider<std::function<kit::Future<void>(const std::string&)>>
    appPushLocationUntilClosedProvider;
// Closes the page pushed on top of the router and answers true; false when nothing was pushed. Unbound it
// answers false.
extern const kit::Provider<std::function<bool()>> appGoBackProvider;

}  // namespace talvaris
