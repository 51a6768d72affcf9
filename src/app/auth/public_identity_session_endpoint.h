// PublicIdentitySessionEndpoint: the page "/identity/session-status" that the maker's public pages embed.
// It attaches a session bridge that talks only to the allowed web origins and, for the account view, shows
// a small account badge once the bridge has confirmed a session. The desktop build's bridge attaches
// nothing, so the page stays empty there.
//
//   make<PublicIdentitySessionEndpoint>(PublicIdentitySessionEndpointOptions{.showAccount = true});
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/ui/consumer.h"

namespace talvaris {

enum class PublicIdentitySessionState { loading, signedIn };

// What the bridge may do: confirm the session of this moment (the page notes the epoch and the user).
struct PublicSessionBridgeHooks {
  std::vector<std::string> allowedOrigins;
  std::function<void()> confirmSession;
};
// Attaches the bridge; returns its detach function.
using PublicSessionBridgeAttach = std::function<std::function<void()>(PublicSessionBridgeHooks)>;

// The desktop build's bridge: attaches nothing.
PublicSessionBridgeAttach placeholderPublicSessionBridge();

// The maker's public origins (https, "www." and "tools.") and every non-empty entry of `configured`
// (comma-separated).
std::vector<std::string> publicSessionAllowedOrigins(const std::string& publicSiteUrl,
                                                     const std::string& configured);

struct PublicIdentitySessionEndpointOptions {
  bool showAccount = false;
  PublicSessionBridgeAttach attach = placeholderPublicSessionBridge();
};

class PublicIdentitySessionEndpoint final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PublicIdentitySessionEndpoint(PublicIdentitySessionEndpointOptions options = {})
      : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PublicIdentitySessionEndpointOptions options;
};

// An account icon with the label in small print above the name (the label again without a name).
class PublicAccountBadge final : public kit::ui::StatelessWidget {
 public:
  PublicAccountBadge(std::optional<std::string> name, std::string label, std::function<void()> onTap)
      : name(std::move(name)), label(std::move(label)), onTap(std::move(onTap)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::optional<std::string> name;
  const std::string label;
  const std::function<void()> onTap;
};

}  // namespace talvaris
