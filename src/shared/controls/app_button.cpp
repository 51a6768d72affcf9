// AppButton, AppBackButton and PageHeader over the material buttons.
#include "src/shared/controls/app_button.h"

#include <limits>

#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/shared/controls/texts/shared_controls_strings.h"

namespace talvaris::shared::controls {

namespace {

using namespace kit::ui::widget_names;

// Builds the shared buttons by turning a few options into a material button with a style adjusted
// from the theme. A missing callback is what disables a button, and the same test picks the icon's
// colour, since icons are given an explicit one. The back button makes its choice when pressed,
// going through several ways back in a fixed order and ending at a route.
constexpr double kAppButtonRadius = 12;

}  // namespace

kit::ui::EdgeInsets appButtonPadding(AppButtonSize size) {
  switch (size) {
    case AppButtonSize::small:
      return kit::ui::EdgeInsets::symmetric(12, 10);
    case AppButtonSize::medium:
      return kit::ui::EdgeInsets::symmetric(16, 12);
    case AppButtonSize::large:
      return kit::ui::EdgeInsets::symmetric(20, 14);
  }
  // Reached just for a value outside the three enumerators; it gives the medium padding.
  return kit::ui::EdgeInsets::symmetric(16, 12);
}

// The variant selects the button kind and the theme style to start from; size, corner radius and
// icon are then applied alike to all variants.
WidgetPtr AppButton::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  const material::ColorScheme& scheme = theme.colorScheme;
  const bool enabled = static_cast<bool>(options.onPressed);
  material::ButtonStyle style;
  material::ButtonKind kind = material::ButtonKind::filled;
  switch (options.variant) {
    case AppButtonVariant::primary:
      kind = material::ButtonKind::filled;
      style = theme.filledButtonTheme;
      style.backgroundColor = scheme.primary;
      style.foregroundColor = scheme.onPrimary;
      break;
    case AppButtonVariant::secondary:
      kind = material::ButtonKind::outlined;
      style = theme.outlinedButtonTheme;
      style.side = kit::ui::BorderSide{scheme.outline, 1};
      break;
    case AppButtonVariant::ghost:
      kind = material::ButtonKind::text;
      style = theme.textButtonTheme;
      break;
  }
  // These three lines come after the switch because each case replaces the whole style; set
  // earlier, they would be lost.
  style.borderRadius = kit::ui::BorderRadius::circular(kAppButtonRadius);
  style.padding = appButtonPadding(options.size);
  // With no minimum from the style, the padding and the label determine the size, so the small
  // variant can really be smaller.
  style.minimumSize = kit::ui::Size{0, 0};
  // Primary uses onPrimary here; the other two use their theme's foreground, or the primary colour
  // if the theme sets none. The disabled alpha 0x61 is 97 of 255, about 38 percent.
  const kit::ui::Color foreground =
      enabled ? style.foregroundColor.value_or(scheme.primary) : scheme.onSurface.withAlpha(0x61);
  material::ButtonOptions button{
      .onPressed = options.onPressed, .style = style, .semanticsIdentifier = options.semanticsIdentifier};
  if (!options.icon.empty()) {
    button.icon = make<kit::ui::Icon>(options.icon, kit::ui::IconOptions{.size = 18, .color = foreground});
  }
  WidgetPtr result = make<material::ButtonWidget>(kind, label, std::move(button));
  if (options.expand) {
    // An infinite width makes the box take all the width its parent allows.
    result = make<kit::ui::SizedBox>(std::numeric_limits<double>::infinity(), -1, result);
  }
  return result;
}

// The callback copies the back action and the fallback location, but looks up the navigator and
// providers at the press, so it acts on the navigation state of that moment.
WidgetPtr AppBackButton::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  std::string text = options.label ? *options.label : std::string(SharedControlsStrings::of(context).back());
  kit::ui::BuildContext* ctx = &context;  // this element's, alive while the button is shown
  return make<material::TextButton>(
      text, material::ButtonOptions{
                .onPressed =
                    [ctx, onBack = options.onBack, fallback = options.fallbackLocation] {
                      material::NavigatorState* navigator = material::Navigator::maybeOf(*ctx);
                      if (navigator && navigator->canPop()) {
                        // canPop() has been checked, so a navigator with nothing to pop falls
                        // through to the next branch instead of swallowing the press.
                        navigator->maybePop();
                      } else if (kit::ui::providerContainerOf(*ctx).read(appGoBackProvider)()) {
                        // a page pushed on the router closed
                      } else if (onBack) {
                        onBack();
                      } else {
                        kit::ui::providerContainerOf(*ctx).read(appNavigateToLocationProvider)(fallback);
                      }
                    },
                .icon = make<kit::ui::Icon>(
                    "arrow_back", kit::ui::IconOptions{.size = 18, .color = theme.colorScheme.primary})});
}

// The title is expanded over the free width, which pushes the button to the far end and keeps a
// long title from taking the button's space.
WidgetPtr PageHeader::build(kit::ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle titleStyle = theme.textTheme.headlineMedium;
  titleStyle.fontSize = 30;
  titleStyle.fontWeight = 700;
  return make<kit::ui::Row>(kit::ui::WidgetList{
      make<kit::ui::Expanded>(make<kit::ui::Text>(title, kit::ui::TextOptions{.style = titleStyle})),
      kit::ui::SizedBox::ofWidth(16),
      make<material::FilledButton>(
          addLabel,
          material::ButtonOptions{
              .onPressed = onAdd,
              .icon = make<kit::ui::Icon>(
                  "add",
                  kit::ui::IconOptions{.size = 18,
                                       .color = onAdd ? theme.colorScheme.onPrimary
                                                      : theme.colorScheme.onSurface.withAlpha(0x61)})}),
  });
}

}  // namespace talvaris::shared::controls
