// Buttons: layout, colours by kind and state, loading and disabled behaviour.
#include "kit/ui/material/buttons.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/tooltip.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

// Builds the pressable controls. Each widget's build resolves its colours from the theme and its
// enabled state, draws a body, passes it to tapTarget and adds a Tooltip if a text was given.
// tapTarget nests a focus stop in a gesture detector in a semantics node, so touch and keyboard
// run the same callback. A disabled control keeps this nesting but has empty callbacks.
WidgetPtr tapTarget(WidgetPtr child, std::function<void()> onTap, bool enabled, const std::string& label,
                    const std::string& identifier, std::function<void()> onLongPress, TapFocus focus) {
  GestureDetector::Callbacks cb;
  std::function<void()> activate;
  if (enabled) {
    // Copied first, because the next line moves onTap away.
    activate = onTap;
    cb.onTap = std::move(onTap);
    cb.onLongPress =
        onLongPress ? [f = std::move(onLongPress)](Offset) { f(); } : std::function<void(Offset)>{};
  }
  child = make<Focusable>(std::move(child), FocusableOptions{.onActivate = std::move(activate),
                                                             .onArrow = std::move(focus.onArrow),
                                                             .ring = focus.ring,
                                                             .autofocus = focus.autofocus});
  return make<Semantics>(
      SemanticsProperties{.identifier = identifier, .label = label, .enabled = enabled, .button = true},
      make<GestureDetector>(std::move(cb), std::move(child), HitTestBehavior::opaque));
}

// Looks the focus manager up once and keeps a plain pointer to it, so the returned function must
// not be called after that manager is gone. It returns false for other keys or when there is no
// manager, and otherwise what nextFocus reports; the flag passed is true for up, meaning
// backwards.
std::function<bool(LogicalKey)> listArrows(BuildContext& context) {
  FocusManager* m = FocusManager::of(context);
  return [m](LogicalKey k) {
    if (!m || (k != LogicalKey::arrowUp && k != LogicalKey::arrowDown)) return false;
    return m->nextFocus(k == LogicalKey::arrowUp);
  };
}

// Members are initialised in declaration order, so child copies the text before label moves it.
// Declaring label ahead of child would leave the button with a moved-from text.
ButtonWidget::ButtonWidget(ButtonKind kind, std::string text, ButtonOptions options)
    : kind(kind), child(make<Text>(text)), options(std::move(options)), label(std::move(text)) {}

WidgetPtr ButtonWidget::build(BuildContext& context) const {
  const ThemeData& theme = Theme::of(context);
  const ColorScheme& s = theme.colorScheme;
  ButtonStyle style = [&] {
    switch (kind) {
      case ButtonKind::filled:
        return theme.filledButtonTheme;
      // Starts from the filled style and swaps two colours, so shape, padding and text style
      // follow the filled theme.
      case ButtonKind::filledTonal: {
        ButtonStyle b = theme.filledButtonTheme;
        b.backgroundColor = s.secondaryContainer;
        b.foregroundColor = s.onSecondaryContainer;
        return b;
      }
      case ButtonKind::outlined:
        return theme.outlinedButtonTheme;
      case ButtonKind::text:
        return theme.textButtonTheme;
      case ButtonKind::elevated:
        return theme.elevatedButtonTheme;
    }
    return theme.filledButtonTheme;
  }();
  // Replaces the whole style without merging: fields left unset here do not fall back to the
  // theme's values.
  if (options.style) style = *options.style;
  bool on = enabled();
  // The disabled colour wins over a custom style too. Alpha 0x61 is 97 of 255, about 38 percent;
  // 0x1F below is 31 of 255, about 12 percent.
  Color fg = on ? style.foregroundColor.value_or(s.primary) : s.onSurface.withAlpha(0x61);
  std::optional<Color> bg = style.backgroundColor;
  // Only an existing fill is greyed, so a button without a background does not gain one when
  // disabled.
  if (bg && !on) bg = s.onSurface.withAlpha(0x1F);
  std::optional<BorderSide> side = style.side;
  if (side && !on) side->color = s.onSurface.withAlpha(0x1F);

  TextStyle text = style.textStyle.value_or(theme.textTheme.labelLarge);
  // Set after the style is picked, so the state's colour overrides any colour in the text style.
  text.color = fg;
  WidgetList content;
  // The ring takes the place of both icon and label. Loading also makes enabled() false, so the
  // ring is drawn in the disabled colour.
  if (options.loading) {
    content.push_back(make<CircularProgressIndicator>(
        std::nullopt, ProgressOptions{.color = fg, .strokeWidth = 2, .size = 18}));
  } else {
    if (options.icon) {
      content.push_back(options.icon);
      content.push_back(SizedBox::ofWidth(8));
    }
    content.push_back(child);
  }
  WidgetPtr body = make<DefaultTextStyle>(
      text, make<Row>(std::move(content), FlexOptions{.mainAxisAlignment = MainAxisAlignment::center,
                                                      .mainAxisSize = MainAxisSize::min}));
  // The padding lies inside the minimum size: a short label is centred in the minimum box, a long
  // one makes the button grow.
  body = make<DecoratedBox>(
      BoxDecoration{.color = bg,
                    .border = side,
                    .borderRadius = style.borderRadius,
                    .boxShadow = on ? elevationShadows(theme, style.elevation) : std::vector<BoxShadow>{}},
      make<ConstrainedBox>(
          BoxConstraints{.minWidth = style.minimumSize.width, .minHeight = style.minimumSize.height},
          make<Padding>(style.padding, make<Align>(body, Alignment::center(), 1.0, 1.0))));
  // A button made from a widget has no label text, so its tooltip names it for semantics.
  std::string semanticLabel = label.empty() ? options.tooltip : label;
  body = tapTarget(body, options.onPressed, on, semanticLabel, options.semanticsIdentifier,
                   options.onLongPress, TapFocus{.ring = {.radius = style.borderRadius}});
  return options.tooltip.empty() ? body : make<Tooltip>(options.tooltip, body);
}

WidgetPtr IconButton::build(BuildContext& context) const {
  const ColorScheme& s = Theme::of(context).colorScheme;
  bool on = enabled();
  std::optional<Color> bg;
  std::optional<BorderSide> side;
  // An explicit colour beats the selected state, but the filled and tonal variants below override
  // both.
  Color fg = options.color.value_or(options.selected ? s.primary : s.onSurfaceVariant);
  switch (options.variant) {
    case IconButtonVariant::standard:
      break;
    case IconButtonVariant::filled:
      bg = s.primary;
      fg = s.onPrimary;
      break;
    case IconButtonVariant::tonal:
      bg = s.secondaryContainer;
      fg = s.onSecondaryContainer;
      break;
    case IconButtonVariant::outlined:
      side = BorderSide{s.outline, 1};
      break;
  }
  // Runs after the switch so that it overrides the variant's colours; the fill is greyed only
  // where the variant set one.
  if (!on) {
    fg = s.onSurface.withAlpha(0x61);
    if (bg) bg = s.onSurface.withAlpha(0x1F);
  }
  // The tap target wraps the 48 square, not the 40 circle drawn in it, so presses up to 4 beyond
  // the circle's edge at the sides still count.
  WidgetPtr body = make<SizedBox>(
      48, 48,
      make<Center>(make<DecoratedBox>(
          BoxDecoration{.color = bg, .border = side, .circle = true},
          make<SizedBox>(
              40, 40, make<Center>(make<Icon>(icon, IconOptions{.size = options.iconSize, .color = fg}))))));
  body = tapTarget(body, options.onPressed, on, options.tooltip, options.semanticsIdentifier, {},
                   TapFocus{.ring = {.circle = true}});
  return options.tooltip.empty() ? body : make<Tooltip>(options.tooltip, body);
}

WidgetPtr FloatingActionButton::build(BuildContext& context) const {
  const ThemeData& theme = Theme::of(context);
  const ColorScheme& s = theme.colorScheme;
  Color fg = s.onPrimaryContainer;
  WidgetPtr body;
  // A label selects the wide form, where the icon is optional; without one the button is a 56
  // square around the icon.
  if (extended()) {
    TextStyle text = theme.textTheme.labelLarge;
    text.color = fg;
    WidgetList row;
    if (!options.icon.empty()) {
      row.push_back(make<Icon>(options.icon, IconOptions{.color = fg}));
      row.push_back(SizedBox::ofWidth(12));
    }
    row.push_back(make<Text>(options.label, TextOptions{.style = text}));
    // The height is pinned at 56 by equal limits, while the width grows with the label from 80
    // upwards.
    body = make<ConstrainedBox>(
        BoxConstraints{.minWidth = 80, .minHeight = 56, .maxHeight = 56},
        make<Padding>(EdgeInsets::symmetric(16, 0),
                      make<Align>(make<Row>(std::move(row), FlexOptions{.mainAxisSize = MainAxisSize::min}),
                                  Alignment::center(), 1.0, 1.0)));
  } else {
    body = make<SizedBox>(56, 56, make<Center>(make<Icon>(options.icon, IconOptions{.color = fg})));
  }
  body = make<DecoratedBox>(
      BoxDecoration{.color = s.primaryContainer,
                    .borderRadius = BorderRadius::circular(16),
                    .boxShadow = elevationShadows(theme, theme.floatingActionButtonTheme.elevation)},
      body);
  // The visible label comes first; an icon-only button is announced by its tooltip.
  std::string label = !options.label.empty() ? options.label : options.tooltip;
  body = tapTarget(body, options.onPressed, enabled(), label, options.semanticsIdentifier, {},
                   TapFocus{.ring = {.radius = BorderRadius::circular(16)}});
  return options.tooltip.empty() ? body : make<Tooltip>(options.tooltip, body);
}

}  // namespace kit::ui::material
