// Google sign-in through the backend's OAuth flow: whether it is offered here, the address the provider
// returns to, and the gateway that checks the backend's settings and starts the flow in the browser.
// Only a web deployment on the web application's own host can take the provider's return; the desktop
// build has no return address and shows why.
//
//   std::optional<std::string> back = talvaris::googleOAuthRedirect(entry, isWeb, webAppHost);
//   auto availability = co_await gateway->availability();   // GoogleOAuthAvailability::enabled, ...
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend
namespace kit::http {
class Client;
}  // namespace kit::http
namespace kit {
class UrlLauncher;
}  // namespace kit

namespace talvaris {

enum class GoogleOAuthAvailability { enabled, notConfigured, unavailable, unsupported };

// Each value's name is also its GoogleAuthStrings key.
enum class GoogleOAuthStart {
  redirectStarted,
  browserNotOpened,
  notConfigured,
  unavailable,
  unsupported,
  sessionChanged
};

std::string_view googleOAuthStartKey(GoogleOAuthStart start);

// The address the provider returns to, or none: not a web deployment, or an entry that is not https on
// `webAppHost` at port 443 without user information.
std::optional<std::string> googleOAuthRedirect(const std::string& entryAddress, bool isWeb,
                                               const std::string& webAppHost);

class GoogleOAuthGateway {
 public:
  virtual ~GoogleOAuthGateway() = default;
  virtual kit::Future<GoogleOAuthAvailability> availability() = 0;
  // `isCurrent` is asked before and after every wait; a false answer ends in sessionChanged.
  virtual kit::Future<GoogleOAuthStart> start(std::function<bool()> isCurrent, std::string redirect) = 0;
};

class SupabaseGoogleOAuthGateway final : public GoogleOAuthGateway {
 public:
  SupabaseGoogleOAuthGateway(std::shared_ptr<kit::backend::Client> client,
                             std::shared_ptr<kit::http::Client> http,
                             std::shared_ptr<kit::UrlLauncher> launcher, std::string webAppHost);
  // GET /auth/v1/settings with the client's apikey, no redirects, 8 s for the head and for each chunk, at
  // most 16384 bytes; `external.google` as a boolean decides, anything else is unavailable.
  kit::Future<GoogleOAuthAvailability> availability() override;
  kit::Future<GoogleOAuthStart> start(std::function<bool()> isCurrent, std::string redirect) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  std::shared_ptr<kit::http::Client> http_;
  std::shared_ptr<kit::UrlLauncher> launcher_;
  std::string webAppHost_;
};

// The settings address derived from the client's REST address; none when that address is not https (or
// http on localhost), carries user information or does not end in "/rest/v1".
std::optional<std::string> googleOAuthSettingsAddress(const std::string& restUrl);

// The entry address of the application (the page address in a web deployment).
extern const kit::Provider<std::string> googleOAuthEntryUriProvider;
// False in the desktop build.
extern const kit::Provider<bool> googleOAuthIsWebProvider;
extern const kit::Provider<std::optional<std::string>> googleOAuthRedirectProvider;
extern const kit::Provider<std::shared_ptr<GoogleOAuthGateway>> googleOAuthGatewayProvider;
// Auto-disposed: each newly shown button checks again.
extern const kit::FutureProvider<GoogleOAuthAvailability> googleOAuthAvailabilityProvider;

}  // namespace talvaris
