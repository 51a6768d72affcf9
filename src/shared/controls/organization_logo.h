// OrganizationLogo: an organization's square logo tile. It shows the logo's bytes scaled to fit; without
// bytes (no logo, still loading, a failed read) or with bytes that do not decode it shows the placeholder,
// an office building of half the tile's size.
//
//   make<OrganizationLogo>(OrganizationLogoOptions{.organizationName = "Serwis Północ", .logoBytes = bytes,
//                                                  .size = 52});
#pragma once

#include <memory>
#include <string>

#include "kit/ui/widget.h"

namespace talvaris::shared::controls {

struct OrganizationLogoOptions {
  std::string organizationName{};                  // the image's accessible label
  std::shared_ptr<const std::string> logoBytes{};  // none: the placeholder
  double size = 48;
};

class OrganizationLogo final : public kit::ui::StatelessWidget {
 public:
  explicit OrganizationLogo(OrganizationLogoOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const OrganizationLogoOptions options;
};

}  // namespace talvaris::shared::controls
