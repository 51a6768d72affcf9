// The product mark drawn with the icon font's gear.
#include "src/shared/controls/app_logo.h"

#include <cmath>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"

namespace talvaris::shared::controls {

namespace {

using namespace kit::ui::widget_names;

WidgetPtr logoGear(double size, kit::ui::Color color, double opacity) {
  auto alpha = static_cast<std::uint8_t>(std::lround(color.alpha() * opacity));
  return make<kit::ui::Icon>("settings", kit::ui::IconOptions{.size = size, .color = color.withAlpha(alpha)});
}

}  // namespace

WidgetPtr AppLogo::build(kit::ui::BuildContext& context) const {
  const kit::ui::material::ThemeData& theme = kit::ui::material::Theme::of(context);
  const double s = options.size;
  const kit::ui::Color color = options.color.value_or(theme.colorScheme.primary);
  WidgetPtr mark = make<kit::ui::SizedBox>(
      s, 0.78 * s,
      make<kit::ui::Stack>(WidgetList{
          make<kit::ui::Positioned>(kit::ui::StackPlacement{.left = 0.05 * s, .top = 0.17 * s},
                                    logoGear(0.48 * s, color, 1.0)),
          make<kit::ui::Positioned>(kit::ui::StackPlacement{.top = 0, .right = 0.04 * s},
                                    logoGear(0.42 * s, color, 0.88)),
          make<kit::ui::Positioned>(kit::ui::StackPlacement{.right = 0.12 * s, .bottom = 0},
                                    logoGear(0.34 * s, color, 0.72)),
      }));
  if (!options.showName) return mark;
  kit::ui::TextStyle name = theme.textTheme.titleLarge;
  name.fontWeight = 700;
  name.color = color;
  return make<kit::ui::Row>(
      WidgetList{mark, kit::ui::SizedBox::ofWidth(0.18 * s),
                 make<kit::ui::Flexible>(make<kit::ui::Text>(
                     "Talvaris", kit::ui::TextOptions{.style = name, .maxLines = 1, .ellipsis = true}))},
      kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::shared::controls
