// Chips and the segmented button's look.
#include "kit/ui/material/chips.h"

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

// Turns a chip's kind and options, or a segmented button's labels and selection, into a tree of
// basic widgets coloured from the nearest theme. Nothing here stores state: the selection arrives
// in the options, and a tap only reports the wanted change through a callback, so the look changes
// once the owner builds again with new options. A chip counts as enabled when the callback for its
// kind is set, and build uses that one answer for both colours and tap handling. Tappable chips
// and all segments go through tapTarget, wrapped in Semantics that carries the selected value.
bool ChipWidget::enabled() const {
  switch (kind) {
    case ChipKind::filter:
    case ChipKind::choice:
      return static_cast<bool>(options.onSelected);
    case ChipKind::action:
      return static_cast<bool>(options.onPressed);
    case ChipKind::plain:
    case ChipKind::input:
      return true;
  }
  return true;
}

WidgetPtr ChipWidget::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  const ColorScheme& s = t.colorScheme;
  bool on = enabled();
  // The selected flag is ignored for plain, action and input chips, so they never take the
  // selected look.
  bool selected = options.selected && (kind == ChipKind::filter || kind == ChipKind::choice);
  const ChipTheme& chip = t.chipTheme;
  TextStyle text = t.textTheme.labelLarge;
  // Disabled is tested first, so a selected filter chip without onSelected gets the disabled
  // colour. In each state the chip theme wins over the colour scheme.
  text.color = !on        ? chip.disabledLabelColor.value_or(s.onSurface.withAlpha(0x61))
               : selected ? chip.selectedLabelColor.value_or(s.onSecondaryContainer)
                          : chip.labelColor.value_or(s.onSurfaceVariant);
  // Without a weight for the current state, labelLarge keeps its own. A selected chip does not
  // fall back to labelWeight.
  if (std::optional<int> weight = selected ? chip.selectedLabelWeight : chip.labelWeight)
    text.fontWeight = *weight;
  WidgetList row;
  // The check mark takes the avatar's place on a selected filter chip. A selected choice chip
  // keeps its avatar.
  if (selected && kind == ChipKind::filter) {
    row.push_back(make<Icon>("check", IconOptions{.size = 18, .color = text.color}));
    row.push_back(SizedBox::ofWidth(8));
  } else if (!options.avatarIcon.empty()) {
    row.push_back(make<Icon>(options.avatarIcon, IconOptions{.size = 18, .color = text.color}));
    row.push_back(SizedBox::ofWidth(8));
  }
  row.push_back(make<Text>(label, TextOptions{.style = text, .maxLines = 1}));
  // The delete icon depends on its callback alone, not on the kind, and has its own detector and
  // button semantics.
  if (options.onDeleted) {
    row.push_back(SizedBox::ofWidth(8));
    GestureDetector::Callbacks del;
    del.onTap = options.onDeleted;
    row.push_back(make<Semantics>(
        SemanticsProperties{.label = "Delete", .enabled = true, .button = true},
        make<GestureDetector>(std::move(del),
                              make<Icon>("close", IconOptions{.size = 18, .color = text.color}),
                              HitTestBehavior::opaque)));
  }
  BoxDecoration d;
  // Only the selected fill falls back to the scheme. The other two pass on what the theme holds.
  d.color = !on        ? chip.disabledColor
            : selected ? std::optional<Color>(chip.selectedColor.value_or(s.secondaryContainer))
                       : chip.backgroundColor;
  // A side from the theme applies in every state. Without one, a selected chip has no border and
  // the others get a thin outline.
  d.border = chip.side  ? chip.side
             : selected ? std::nullopt
                        : std::optional<BorderSide>(BorderSide{s.outlineVariant, 1});
  d.borderRadius = BorderRadius::circular(chip.borderRadius);
  WidgetPtr body = make<DecoratedBox>(
      d, make<ConstrainedBox>(
             BoxConstraints{.minHeight = 32},
             make<Padding>(EdgeInsets::symmetric(12, 6),
                           make<Row>(std::move(row), FlexOptions{.mainAxisSize = MainAxisSize::min}))));
  std::function<void()> tap;
  if (kind == ChipKind::filter || kind == ChipKind::choice) {
    // The value is captured at build time: a chip built with selected false reports true on each
    // tap until it is rebuilt.
    if (options.onSelected) tap = [f = options.onSelected, v = options.selected] { f(!v); };
  } else if (kind == ChipKind::action) {
    tap = options.onPressed;
  }
  // Plain and input chips end here with a label only. A disabled chip goes on to tapTarget, which
  // is told that it is off.
  if (!tap && on) {
    return make<Semantics>(SemanticsProperties{.identifier = options.semanticsIdentifier, .label = label},
                           body);
  }
  return make<Semantics>(SemanticsProperties{.value = selected ? "selected" : ""},
                         tapTarget(body, tap, on, label, options.semanticsIdentifier, {},
                                   TapFocus{.ring = {.radius = BorderRadius::circular(chip.borderRadius)}}));
}

WidgetPtr segmentedButton(BuildContext& context, const SegmentedCoreOptions& o) {
  const ThemeData& t = Theme::of(context);
  const ColorScheme& s = t.colorScheme;
  bool enabled = static_cast<bool>(o.onTap);
  FocusManager* focus = FocusManager::of(context);
  WidgetList segments;
  for (std::size_t i = 0; i < o.labels.size(); ++i) {
    // The selected and icons lists may be shorter than labels; missing entries read as unselected
    // and as no icon.
    bool selected = i < o.selected.size() && o.selected[i];
    TextStyle text = t.textTheme.labelLarge;
    text.color = !enabled ? s.onSurface.withAlpha(0x61) : selected ? s.onSecondaryContainer : s.onSurface;
    WidgetList row;
    if (selected) {
      row.push_back(make<Icon>("check", IconOptions{.size = 18, .color = text.color}));
      row.push_back(SizedBox::ofWidth(8));
    } else if (i < o.icons.size() && !o.icons[i].empty()) {
      row.push_back(make<Icon>(o.icons[i], IconOptions{.size = 18, .color = text.color}));
      row.push_back(SizedBox::ofWidth(8));
    }
    row.push_back(make<Text>(o.labels[i], TextOptions{.style = text, .maxLines = 1}));
    BoxDecoration d;
    d.color = selected ? std::optional<Color>(s.secondaryContainer) : std::nullopt;
    d.border = BorderSide{s.outline, 1};
    // With three labels the first gets 20 on its left corners, the middle none and the last 20 on
    // its right; a single segment is rounded on both sides.
    double left = i == 0 ? 20 : 0, right = i + 1 == o.labels.size() ? 20 : 0;
    d.borderRadius = BorderRadius{left, right, right, left};
    WidgetPtr seg = make<DecoratedBox>(
        d, make<ConstrainedBox>(
               BoxConstraints{.minHeight = 40},
               make<Padding>(EdgeInsets::symmetric(12, 0),
                             make<Center>(make<Row>(
                                 std::move(row), FlexOptions{.mainAxisAlignment = MainAxisAlignment::center,
                                                             .mainAxisSize = MainAxisSize::min})))));
    std::function<void()> tap;
    if (enabled) tap = [f = o.onTap, i] { f(i); };
    // Left and right move the focus to the neighbouring segment, and stop at the ends.
    std::size_t last = o.labels.size() - 1;
    auto arrows = [focus, i, last](LogicalKey k) {
      bool left = k == LogicalKey::arrowLeft, right = k == LogicalKey::arrowRight;
      if (!focus || (!left && !right)) return false;
      // Returning true at an end claims the key without moving the focus, whereas false above
      // leaves other keys unhandled.
      if ((left && i == 0) || (right && i == last)) return true;
      return focus->nextFocus(left);
    };
    segments.push_back(make<Expanded>(
        make<Semantics>(SemanticsProperties{.value = selected ? "selected" : ""},
                        tapTarget(seg, tap, enabled, o.labels[i], {}, {},
                                  TapFocus{.ring = {.radius = d.borderRadius}, .onArrow = arrows}))));
  }
  return make<Semantics>(SemanticsProperties{.identifier = o.semanticsIdentifier},
                         make<IntrinsicWidth>(make<Row>(std::move(segments))));
}

}  // namespace kit::ui::material
