// The checkout opener over the application's URL launcher.
#include "src/modules/commerce/logic/checkout_opener.h"

#include "kit/os/url_launcher.h"
#include "src/core/platform_port_providers.h"

namespace talvaris::commerce {
namespace {

// Adapts the application's URL launcher to the checkout opener type. The coroutine takes its
// parameters by value, so launcher and address live in its frame after the calling lambda has
// returned; the launch result is discarded.
kit::Future<void> launchCheckout(std::shared_ptr<kit::UrlLauncher> launcher, std::string address) {
  (void)co_await launcher->launch(address, kit::LaunchTarget::sameWindow);
}

}  // namespace

const kit::Provider<CheckoutOpener> checkoutOpenerProvider =
    kit::Provider<CheckoutOpener>([](kit::Ref& ref) -> CheckoutOpener {
      // The opener holds its own share of the launcher, which keeps it alive between calls.
      std::shared_ptr<kit::UrlLauncher> launcher = ref.watch(appUrlLauncherProvider);
      return [launcher](std::string address) { return launchCheckout(launcher, std::move(address)); };
    }).named("checkoutOpenerProvider");

}  // namespace talvaris::commerce
