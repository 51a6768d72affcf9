// List tiles, checkboxes, switches and radio buttons.
#include "kit/ui/material/toggles.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

namespace {

// A control's 48 x 48 tap target with its value in the semantics.
WidgetPtr toggleTarget(WidgetPtr visual, std::function<void()> onTap, const std::string& value,
                       const std::string& identifier) {
  // Read before onTap is moved from below; afterwards the function could no longer tell whether
  // the control is enabled.
  bool enabled = static_cast<bool>(onTap);
  GestureDetector::Callbacks cb;
  // A copy, because pointer taps and activation through focus each need their own callable; the
  // original is moved into the Focusable next.
  cb.onTap = onTap;
  WidgetPtr target =
      make<Focusable>(make<SizedBox>(48, 48, make<Center>(std::move(visual))),
                      FocusableOptions{.onActivate = std::move(onTap), .ring = {.circle = true}});
  // The semantics wrap the whole target, so the identifier, value and enabled state describe one
  // button. Opaque hit testing lets the empty area around the small visual take taps too.
  return make<Semantics>(
      SemanticsProperties{.identifier = identifier, .value = value, .enabled = enabled, .button = true},
      make<GestureDetector>(std::move(cb), std::move(target), HitTestBehavior::opaque));
}

// A decorated box of a fixed size (built field by field: g++ 12 misreads nested designated temporaries).
WidgetPtr shape(double w, double h, BoxDecoration d, WidgetPtr child = nullptr,
                std::optional<Alignment> align = std::nullopt, EdgeInsets padding = {}) {
  ContainerOptions o;
  o.alignment = align;
  o.padding = padding;
  o.decoration = std::move(d);
  o.width = w;
  o.height = h;
  return make<Container>(std::move(o), std::move(child));
}

BoxDecoration decoration(std::optional<Color> color, std::optional<BorderSide> border, BorderRadius radius,
                         bool circle) {
  BoxDecoration d;
  d.color = color;
  d.border = border;
  d.borderRadius = radius;
  d.circle = circle;
  return d;
}

}  // namespace

// Builds the tile from the inside out: text column, row with leading and trailing, minimum height
// and padding, selection tint, and last the tap handling.
WidgetPtr ListTile::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  const ColorScheme& s = t.colorScheme;
  TextStyle title = t.textTheme.bodyLarge;
  // Disabled wins over selected. Alpha 0x61 is 97 / 255, about 38 percent.
  title.color = !options.enabled ? s.onSurface.withAlpha(0x61) : options.selected ? s.primary : s.onSurface;
  TextStyle sub = t.textTheme.bodyMedium;
  sub.color = options.enabled ? s.onSurfaceVariant : s.onSurface.withAlpha(0x61);
  WidgetList texts;
  // A title widget replaces the title string and is added as it is; the style above applies to the
  // string only. A subtitle widget, in contrast, inherits the subtitle style.
  if (options.titleWidget) {
    texts.push_back(options.titleWidget);
  } else if (!options.title.empty()) {
    texts.push_back(make<Text>(options.title, TextOptions{.style = title}));
  }
  if (options.subtitleWidget) {
    texts.push_back(make<DefaultTextStyle>(sub, options.subtitleWidget));
  } else if (!options.subtitle.empty()) {
    texts.push_back(make<Text>(options.subtitle, TextOptions{.style = sub}));
  }
  WidgetList row;
  if (options.leading) {
    row.push_back(options.leading);
    row.push_back(SizedBox::ofWidth(16));
  }
  // Expanded gives the texts all the width left over, which pushes the trailing widget to the far
  // edge. The column takes its minimum height, so the row can centre it.
  row.push_back(make<Expanded>(make<Column>(
      std::move(texts),
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min})));
  if (options.trailing) {
    row.push_back(SizedBox::ofWidth(16));
    row.push_back(options.trailing);
  }
  // These are lower limits; taller content still grows the tile. isThreeLine is set by the caller
  // and not derived from the texts: it changes only this height and the vertical alignment of the
  // row.
  const double minHeight = options.isThreeLine ? (options.dense ? 76.0 : 88.0) : options.dense ? 48.0 : 56.0;
  WidgetPtr body = make<ConstrainedBox>(
      BoxConstraints{.minHeight = minHeight},
      make<Padding>(
          options.contentPadding.value_or(EdgeInsets::symmetric(16, options.dense ? 4 : 8)),
          make<Row>(std::move(row),
                    FlexOptions{.crossAxisAlignment = options.isThreeLine ? CrossAxisAlignment::start
                                                                          : CrossAxisAlignment::center})));
  // Applied outside the padding, so the half transparent tint covers the whole tile.
  if (options.selected)
    body = make<DecoratedBox>(BoxDecoration{.color = s.secondaryContainer.withAlpha(0x80)}, body);
  // Without any handler the tile is not made a tap target. An enabled one then leaves the enabled
  // state unset instead of reporting true, while a disabled one reports false.
  if (!options.onTap && !options.onLongPress) {
    return make<Semantics>(SemanticsProperties{.identifier = options.semanticsIdentifier,
                                               .enabled = options.enabled ? std::optional<bool>() : false},
                           body);
  }
  // The title string is passed on even when a title widget is drawn in its place. The zero radius
  // gives the focus ring square corners, like the tile.
  return tapTarget(body, options.onTap, options.enabled, options.title, options.semanticsIdentifier,
                   options.onLongPress, TapFocus{.ring = {.radius = BorderRadius{}}});
}

// The cycle is false, true, unset and false again with tristate, and false, true, false without
// it. An unset value goes to false in both cases, so a two-state box that starts unset joins the
// normal cycle.
std::optional<bool> Checkbox::next(std::optional<bool> value, bool tristate) {
  if (!value) return false;
  if (!*value) return true;
  return tristate ? std::nullopt : std::optional<bool>(false);
}

WidgetPtr Checkbox::build(BuildContext& context) const {
  const ColorScheme& s = Theme::of(context).colorScheme;
  bool enabled = static_cast<bool>(options.onChanged);
  // An unset value counts as filled and is told apart by its icon, a dash in place of the check
  // mark. The null test must come first, as it guards the dereference.
  bool filled = !options.value || *options.value;
  Color accent = enabled ? s.primary : s.onSurface.withAlpha(0x61);
  WidgetPtr mark = filled ? WidgetPtr(make<Icon>(options.value ? "check" : "remove",
                                                 IconOptions{.size = 16, .color = s.onPrimary}))
                          : WidgetPtr(SizedBox::shrink());
  WidgetPtr box =
      shape(18, 18,
            decoration(filled ? std::optional<Color>(accent) : std::nullopt,
                       BorderSide{filled ? accent : s.onSurfaceVariant, 2}, BorderRadius::circular(2), false),
            mark, Alignment::center());
  std::function<void()> tap;
  // The box holds no state of its own: a tap only reports the next value, and the picture changes
  // once the owner rebuilds with it. The lambda captures copies, so it does not depend on this
  // widget staying alive.
  if (enabled) tap = [f = options.onChanged, v = options.value, t = options.tristate] { f(next(v, t)); };
  std::string value = !options.value ? "mixed" : *options.value ? "checked" : "unchecked";
  return toggleTarget(box, std::move(tap), value, options.semanticsIdentifier);
}

WidgetPtr Switch::build(BuildContext& context) const {
  const ColorScheme& s = Theme::of(context).colorScheme;
  bool enabled = static_cast<bool>(options.onChanged);
  bool on = options.value;
  Color track = on ? s.primary : s.surfaceContainerHighest;
  Color thumb = on ? s.onPrimary : s.outline;
  // Runs after the on and off colours are chosen, so a disabled switch still shows its position,
  // with the track at 12 and the thumb at 38 percent.
  if (!enabled) {
    track = track.withAlpha(0x1F);
    thumb = thumb.withAlpha(0x61);
  }
  // The knob grows when on, and the side padding below follows it: (32 - 24) / 2 = 4 when on and
  // (32 - 16) / 2 = 8 when off, equal to the gap above and below the knob.
  double k = on ? 24 : 16;
  WidgetPtr knob = shape(k, k, decoration(thumb, std::nullopt, {}, true));
  WidgetPtr visual = shape(
      52, 32, decoration(track, BorderSide{on ? track : s.outline, 2}, BorderRadius::circular(16), false),
      knob, on ? Alignment::centerRight() : Alignment::centerLeft(), EdgeInsets::symmetric(on ? 4 : 8, 0));
  std::function<void()> tap;
  if (enabled) tap = [f = options.onChanged, on] { f(!on); };
  // The track is 52 wide, more than the 48 that toggleTarget asks for, so the switch gets a wider
  // box around it.
  return make<SizedBox>(60, 48,
                        toggleTarget(visual, std::move(tap), on ? "on" : "off", options.semanticsIdentifier));
}

// Tapping a button that is already selected calls onSelect again, so the callback must tolerate
// repeats. An empty onSelect disables the button.
WidgetPtr radioButton(BuildContext& context, bool selected, std::function<void()> onSelect,
                      const std::string& identifier) {
  const ColorScheme& s = Theme::of(context).colorScheme;
  bool enabled = static_cast<bool>(onSelect);
  Color c = !enabled ? s.onSurface.withAlpha(0x61) : selected ? s.primary : s.onSurfaceVariant;
  // The dot and the ring share one colour, so the disabled and selected states show in both.
  WidgetPtr dot =
      selected ? shape(10, 10, decoration(c, std::nullopt, {}, true)) : WidgetPtr(SizedBox::shrink());
  WidgetPtr ring =
      shape(20, 20, decoration(std::nullopt, BorderSide{c, 2}, {}, true), dot, Alignment::center());
  return toggleTarget(ring, std::move(onSelect), selected ? "selected" : "", identifier);
}

WidgetPtr toggleTile(const std::string& title, const std::string& subtitle, WidgetPtr control,
                     std::function<void()> onTap, const std::string& identifier) {
  // An empty onTap both greys the tile and removes its handler.
  bool enabled = static_cast<bool>(onTap);
  // The tile is the one focus stop: its control would be a second one for the same value.
  return make<ListTile>(ListTileOptions{.title = title,
                                        .subtitle = subtitle,
                                        .trailing = make<ExcludeFocus>(std::move(control)),
                                        .onTap = enabled ? onTap : std::function<void()>{},
                                        .enabled = enabled,
                                        .semanticsIdentifier = identifier});
}

WidgetPtr CheckboxListTile::build(BuildContext&) const {
  // Takes the same step as Checkbox::build, so a tap on the tile and one on the box itself report
  // the same value.
  std::function<void()> tap;
  if (options.onChanged)
    tap = [f = options.onChanged, v = options.value, t = options.tristate] { f(Checkbox::next(v, t)); };
  CheckboxOptions inner = options;
  // The identifier belongs to the tile; left on the inner box as well, it would appear twice in
  // the semantics. onChanged stays in the copy, since without it the box would be drawn disabled.
  inner.semanticsIdentifier.clear();
  return toggleTile(title, subtitle, make<Checkbox>(inner), std::move(tap), options.semanticsIdentifier);
}

// Works like the checkbox tile with a plain negation: the tile's tap and the inner switch both
// report the opposite of the value they were built with.
WidgetPtr SwitchListTile::build(BuildContext&) const {
  std::function<void()> tap;
  if (options.onChanged) tap = [f = options.onChanged, v = options.value] { f(!v); };
  SwitchOptions inner = options;
  inner.semanticsIdentifier.clear();
  return toggleTile(title, subtitle, make<Switch>(inner), std::move(tap), options.semanticsIdentifier);
}

}  // namespace kit::ui::material
