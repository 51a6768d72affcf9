// The privacy and cookies statement of the platform settings: what the application stores on the user's
// device, in which consent category and how sure that finding is (a fixed inventory), and a button that
// opens the maker's cookie policy (the public site's address, a setting, with the cookie policy's public
// path) in the external browser.
//
//   make<PrivacyCookiesSection>();
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/core/app_settings_providers.h"

namespace talvaris::platform_admin {

class PrivacyCookiesSection final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

// The public site's address (without a trailing slash) followed by the cookie policy's public path.
std::string cookiePolicyAddress(const AppSettings& settings);

}  // namespace talvaris::platform_admin
