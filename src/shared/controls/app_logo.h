// AppLogo: the product mark (three gears in a box 0.78 times as high as wide), optionally followed by the
// name "Talvaris"; in the theme's primary colour unless given one.
//
//   make<AppLogo>(AppLogoOptions{.size = 48});
//   make<AppLogo>(AppLogoOptions{.size = 22, .showName = false, .color = kit::ui::Color::white()});
#pragma once

#include <optional>

#include "kit/paint/color.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::controls {

struct AppLogoOptions {
  double size = 48;
  bool showName = true;
  std::optional<kit::ui::Color> color{};
};

class AppLogo final : public kit::ui::StatelessWidget {
 public:
  explicit AppLogo(AppLogoOptions options = {}) : options(options) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const AppLogoOptions options;
};

}  // namespace talvaris::shared::controls
