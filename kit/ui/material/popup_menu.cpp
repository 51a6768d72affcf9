// Popup menus and the popup menu button.
#include "kit/ui/material/popup_menu.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/render_box.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

// Shows a menu as a popup route and reports the picked row as an index. PopupMenuList turns
// parallel lists of labels, icons and enabled flags into rows, and a tap pops the navigator with
// the row's index. showMenuAt places that list on the screen and returns the future of the pushed
// route, which holds no index when nothing was picked. The button's state opens the menu under
// itself and passes the index on to onSelected.
WidgetPtr PopupMenuList::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  WidgetList items;
  bool anyFocused = false;  // the menu focuses its first item that can be picked
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The other lists may be shorter than labels: a row without a flag is enabled, and one without
    // an icon shows text only.
    bool on = i < enabled.size() ? enabled[i] : true;
    TextStyle style = t.textTheme.bodyLarge;
    if (!on) style.color = t.colorScheme.onSurface.withAlpha(0x61);
    WidgetList row;
    if (i < icons.size() && !icons[i].empty()) {
      row.push_back(make<Icon>(icons[i], IconOptions{.color = style.color}));
      row.push_back(SizedBox::ofWidth(12));
    }
    row.push_back(make<Text>(labels[i], TextOptions{.style = style, .maxLines = 1}));
    ContainerOptions o;
    o.alignment = Alignment::centerLeft();
    o.padding = EdgeInsets::symmetric(12, 0);
    o.height = 48;
    WidgetPtr item =
        make<Container>(o, make<Row>(std::move(row), FlexOptions{.mainAxisSize = MainAxisSize::min}));
    // With the flags off, on, on, just the second row gets autofocus, since anyFocused stays true
    // from there on.
    bool first = on && !anyFocused;
    anyFocused = anyFocused || on;
    items.push_back(tapTarget(
        item, [&context, i] { Navigator::of(context).pop(i); }, on, labels[i], {}, {},
        TapFocus{.ring = {.radius = BorderRadius{}}, .autofocus = first, .onArrow = listArrows(context)}));
  }
  BoxDecoration d;
  d.color = t.colorScheme.surfaceContainer;
  d.borderRadius = BorderRadius::circular(4);
  d.boxShadow = elevationShadows(t, t.menuTheme.elevation);
  return make<ConstrainedBox>(
      BoxConstraints{.minWidth = 112, .maxWidth = 280},
      make<DecoratedBox>(
          d, make<IntrinsicWidth>(
                 make<Column>(std::move(items), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                            .mainAxisSize = MainAxisSize::min}))));
}

Future<std::optional<std::size_t>> showMenuAt(BuildContext& context, Offset position,
                                              std::vector<std::string> labels, std::vector<std::string> icons,
                                              std::vector<bool> enabled) {
  Size screen = MediaQuery::of(context).size;
  // 48 is the row height set in PopupMenuList::build and must change with it. Three rows are 144
  // high, so on a screen 600 high dy is at most 456; a menu taller than the screen starts at 0.
  // The count has to be taken before labels is moved from below.
  double height = static_cast<double>(labels.size()) * 48;
  if (screen.height > 0) position.dy = std::max(0.0, std::min(position.dy, screen.height - height));
  if (screen.width > 0) position.dx = std::max(0.0, std::min(position.dx, screen.width - 112));
  auto menu = make<PopupMenuList>(std::move(labels), std::move(icons), std::move(enabled));
  return Navigator::of(context, true)
      .push<std::size_t>(popupRoute([menu](BuildContext&) { return menu; }, position));
}

namespace {

class PopupMenuButtonState final : public State<PopupMenuButtonCore> {
  WidgetPtr build(BuildContext&) override {
    const auto& o = widget().options;
    return make<IconButton>(o.icon, IconButtonOptions{.onPressed = [this] { open(); }, .tooltip = o.tooltip});
  }
  void open() {
    const auto& o = widget().options;
    RenderBox* box = context().findRenderBox();
    Rect at = box && box->hasSize() ? box->globalRect() : Rect{};
    // The button can go away while the menu is open, so the callback holds a weak reference and
    // checks it, and mounted(), before it uses the state.
    std::weak_ptr<StateBase> self = retain();
    showMenuAt(context(), {at.left, at.bottom}, o.labels, o.icons, o.enabled)
        .onComplete([self, this](const Future<std::optional<std::size_t>>& f) {
          auto alive = self.lock();
          if (!alive || !mounted() || !f.hasValue() || !f.value()) return;
          // The options are read again here, so after a rebuild while the menu was open the newer
          // onSelected runs.
          if (widget().options.onSelected) widget().options.onSelected(*f.value());
        });
  }
};

}  // namespace

std::unique_ptr<StateBase> PopupMenuButtonCore::createState() const {
  return std::make_unique<PopupMenuButtonState>();
}

}  // namespace kit::ui::material
