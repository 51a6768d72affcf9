// The logo tile over kit's images from bytes.
#include "src/shared/controls/organization_logo.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/image.h"
#include "kit/ui/material/theme.h"

namespace talvaris::shared::controls {

// Makes the placeholder first because it has two uses: it is the body when there are no bytes, and
// the image's fallback when there are. A null pointer and an empty string both count as no logo,
// so neither creates an image widget.
kit::ui::WidgetPtr OrganizationLogo::build(kit::ui::BuildContext& context) const {
  const double size = options.size;
  kit::ui::WidgetPtr placeholder = kit::ui::make<kit::ui::Center>(kit::ui::make<kit::ui::Icon>(
      "business",
      kit::ui::IconOptions{.size = size / 2,
                           .color = kit::ui::material::Theme::of(context).colorScheme.onSurfaceVariant}));
  kit::ui::WidgetPtr body =
      options.logoBytes && !options.logoBytes->empty()
          ? kit::ui::make<kit::ui::ImageFromBytes>(
                options.logoBytes, kit::ui::ImageOptions{.width = size,
                                                         .height = size,
                                                         .fit = kit::ui::BoxFit::contain,
                                                         .fallback = placeholder,
                                                         .semanticLabel = options.organizationName})
          : placeholder;
  // The outer box keeps the tile at size by size whichever body was chosen, so the layout around
  // it does not move when a logo takes the placeholder's place.
  return kit::ui::make<kit::ui::SizedBox>(size, size, body);
}

}  // namespace talvaris::shared::controls
