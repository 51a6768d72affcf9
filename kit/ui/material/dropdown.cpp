// The dropdown's button and its menu in a popup route.
#include "kit/ui/material/dropdown.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/render_box.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

// Builds the dropdown's closed button and the list it opens, working purely with labels and
// indices. A tap or arrow down on the button runs the state's open(), which measures the button,
// pushes a DropdownMenu in a popup route and waits on the route's future. A tapped row pops the
// route with its index, and that index goes to onSelected. Nothing here stores the choice: the
// button shows what its options say, so a pick becomes visible once the owner rebuilds it with a
// new selected index.
WidgetPtr DropdownMenu::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  WidgetList items;
  // Ends at the first entry that is true, or at enabled.size() when there is none. Flags missing
  // at the end count as enabled below, so that index is then the first row without a flag: with
  // enabled {false} and three labels it is 1, and row 1 can be picked.
  std::size_t firstEnabled = 0;
  while (firstEnabled < enabled.size() && !enabled[firstEnabled]) ++firstEnabled;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    TextStyle style = t.textTheme.bodyLarge;
    bool on = i < enabled.size() ? enabled[i] : true;
    if (!on) style.color = t.colorScheme.onSurface.withAlpha(0x61);
    // 48 high; a label too long for one line takes a second one, then ends in an ellipsis.
    WidgetPtr row = make<Container>(
        ContainerOptions{
            .alignment = Alignment::centerLeft(),
            .padding = EdgeInsets::symmetric(16, 6),
            .color = selected == i ? std::optional<Color>(t.colorScheme.secondaryContainer) : std::nullopt,
            .constraints = BoxConstraints{.minHeight = 48}},
        make<Text>(labels[i], TextOptions{.style = style, .maxLines = 2, .ellipsis = true}));
    // Opened, the menu focuses the selected item (else the first that can be picked); up and down move.
    bool first = on && (selected ? *selected == i : firstEnabled == i);
    // The popped index is a std::size_t, the same type open() pushes the route with, and it refers
    // to the labels of this menu.
    items.push_back(tapTarget(
        row, [&context, i] { Navigator::of(context).pop(i); }, on, labels[i], {}, {},
        TapFocus{.ring = {.radius = BorderRadius{}}, .autofocus = first, .onArrow = listArrows(context)}));
  }
  double screen = MediaQuery::of(context).size.height;
  // Equal minimum and maximum fix the width to the button's, but never under 112: a button 80 wide
  // opens a menu of 112, one 300 wide a menu of 300.
  BoxConstraints c{.minWidth = std::max(112.0, width), .maxWidth = std::max(112.0, width)};
  // Longer lists scroll inside this limit. open() places the menu with the same 0.6, so the two
  // must change together.
  if (screen > 0) c.maxHeight = screen * 0.6;
  return make<ConstrainedBox>(
      c,
      make<DecoratedBox>(BoxDecoration{.color = t.colorScheme.surfaceContainer,
                                       .borderRadius = BorderRadius::circular(4),
                                       .boxShadow = elevationShadows(t, t.menuTheme.elevation)},
                         make<SingleChildScrollView>(make<Column>(
                             std::move(items), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                           .mainAxisSize = MainAxisSize::min}))));
}

namespace {

class DropdownCoreState final : public State<DropdownCore> {
  WidgetPtr build(BuildContext& context) override {
    const DropdownCoreOptions& o = widget().options;
    const ThemeData& t = Theme::of(context);
    // The callback doubles as the enabled flag: without it the text is dimmed and the tap target
    // is off.
    bool enabled = static_cast<bool>(o.onSelected);
    TextStyle style = t.textTheme.bodyLarge;
    if (!enabled) style.color = t.colorScheme.onSurface.withAlpha(0x61);
    WidgetPtr shown;
    // An index past the labels is treated like no selection and shows the hint.
    if (o.selected && *o.selected < o.labels.size()) {
      shown = make<Text>(o.labels[*o.selected], TextOptions{.style = style, .maxLines = 1, .ellipsis = true});
    } else {
      TextStyle hint = style;
      hint.color = t.colorScheme.onSurfaceVariant;
      shown = make<Text>(o.hint, TextOptions{.style = hint, .maxLines = 1, .ellipsis = true});
    }
    WidgetPtr row = make<Row>(WidgetList{make<Expanded>(shown), make<Icon>("arrow_drop_down")});
    WidgetPtr body;
    if (o.decoration) {
      InputDecoration d = *o.decoration;
      if (d.hintText.empty()) d.hintText.clear();
      body = inputFrame(context, d, InputFrameState{.enabled = enabled, .empty = !o.selected}, row);
    } else {
      body = make<ConstrainedBox>(BoxConstraints{.minHeight = 48},
                                  make<Align>(row, Alignment::centerLeft(), std::nullopt, 1.0));
    }
    return tapTarget(
        body, [this] { open(); }, enabled,
        o.selected && *o.selected < o.labels.size() ? o.labels[*o.selected] : o.hint, o.semanticsIdentifier,
        {},
        TapFocus{.ring = {.radius =
                              o.decoration ? t.inputDecorationTheme.borderRadius : BorderRadius::circular(8)},
                 .onArrow = [this](LogicalKey k) {
                   // True reports the key as handled; the other arrows are left to whoever else
                   // listens.
                   if (k != LogicalKey::arrowDown) return false;
                   open();
                   return true;
                 }});
  }

  void open() {
    const DropdownCoreOptions& o = widget().options;
    RenderBox* box = context().findRenderBox();
    // Without a laid-out box there is no position to read, so an empty Rect stands in.
    Rect at = box && box->hasSize() ? box->globalRect() : Rect{};
    NavigatorState* nav = Navigator::maybeOf(context(), true);
    if (!nav) return;
    auto menu = make<DropdownMenu>(o.labels, o.enabled, o.selected, at.width());
    // Below the button, moved up as far as needed to stay on the screen.
    double screen = MediaQuery::of(context()).size.height;
    // Counts 48 for a row, the minimum the menu gives it, because the menu has no layout yet.
    double height = static_cast<double>(o.labels.size()) * 48;
    if (screen > 0) height = std::min(height, screen * 0.6);
    double top = at.bottom;
    // With a screen of 800 and five items, the height is 240; a button ending at 700 would need
    // 940, so the menu starts at 560. The max keeps the top from going negative.
    if (screen > 0 && top + height > screen) top = std::max(0.0, screen - height);
    Future<std::optional<std::size_t>> picked =
        nav->push<std::size_t>(popupRoute([menu](BuildContext&) { return menu; }, Offset{at.left, top}));
    // Held weakly, so that an open menu does not keep a removed dropdown alive.
    std::weak_ptr<StateBase> self = retain();
    picked.onComplete([self, this](const Future<std::optional<std::size_t>>& f) {
      auto alive = self.lock();
      // The lock comes first because mounted() may be called only while the state exists. An empty
      // result means the menu closed without a choice.
      if (!alive || !mounted() || !f.hasValue() || !f.value()) return;
      // Read again here rather than captured at opening, so a rebuild in the meantime brings its
      // newer callback.
      if (widget().options.onSelected) widget().options.onSelected(*f.value());
    });
  }
};

}  // namespace

std::unique_ptr<StateBase> DropdownCore::createState() const {
  return std::make_unique<DropdownCoreState>();
}

}  // namespace kit::ui::material
