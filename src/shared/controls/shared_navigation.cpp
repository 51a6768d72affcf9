// The router hook's default.
#include "src/shared/controls/shared_navigation.h"

#include "kit/core/errors.h"

namespace talvaris {

// Fallback hooks for moving between pages, used where no override is bound. Both push hooks
// forward to the navigate hook, so overriding that one alone makes all three go to a location. The
// navigate hook itself has no usable default, and the back hook answers that nothing was closed.
const kit::Provider<std::function<void(const std::string&)>> appNavigateToLocationProvider =
    kit::Provider<std::function<void(const std::string&)>>([](kit::Ref&)
                                                               -> std::function<void(const std::string&)> {
      throw kit::StateError("AppNavigateToLocation requires a product composition override.");
    }).named("appNavigateToLocationProvider");

const kit::Provider<std::function<void(const std::string&)>> appPushLocationProvider =
    kit::Provider<std::function<void(const std::string&)>>([](kit::Ref& ref) {
      // The parameter is only a reference; the returned function outlives this call and needs its
      // own Ref.
      kit::Ref captured = ref;
      return std::function<void(const std::string&)>([captured](const std::string& location) {
        // Read at call time, so a missing navigate override fails when a location is pushed, not
        // when this hook is created.
        captured.read(appNavigateToLocationProvider)(location);
      });
    }).named("appPushLocationProvider");

const kit::Provider<std::function<kit::Future<void>(const std::string&)>> appPushLocationUntilClosedProvider =
    kit::Provider<std::function<kit::Future<void>(const std::string&)>>([](kit::Ref& ref) {
      kit::Ref captured = ref;
      return std::function<kit::Future<void>(const std::string&)>([captured](const std::string& location) {
        captured.read(appNavigateToLocationProvider)(location);
        // No page was stacked, so there is no closing to wait for.
        return kit::Future<void>::ready();
      });
    }).named("appPushLocationUntilClosedProvider");

const kit::Provider<std::function<bool()>> appGoBackProvider =
    kit::Provider<std::function<bool()>>([](kit::Ref&) {
      return std::function<bool()>([] { return false; });
    }).named("appGoBackProvider");

}  // namespace talvaris
