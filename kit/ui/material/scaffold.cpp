// Scaffold, app bar and drawer.
#include "kit/ui/material/scaffold.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"

namespace kit::ui::material {

std::unique_ptr<StateBase> Scaffold::createState() const {
  return std::make_unique<ScaffoldState>();
}

// Null when no Scaffold is above the context. AppBar::build relies on this to work outside a
// scaffold.
ScaffoldState* Scaffold::maybeOf(BuildContext& context) {
  return context.findAncestorStateOfType<ScaffoldState>();
}

// Does nothing without a drawer, so the flag is not set while there is nothing to show.
void ScaffoldState::openDrawer() {
  if (hasDrawer()) setState([&] { drawerOpen_ = true; });
}

// The scrim's tap and the key handler both close through here; a call on a closed drawer causes no
// rebuild.
void ScaffoldState::closeDrawer() {
  if (drawerOpen_) setState([&] { drawerOpen_ = false; });
}

// May run many times in the life of the state, so the key handler is registered only when the
// focus manager is a different one. The old registration goes first, while focus_ still points to
// the manager that issued the id.
void ScaffoldState::didChangeDependencies() {
  FocusManager* m = FocusManager::of(context());
  if (m == focus_) return;
  if (focus_) focus_->removeGlobalHandler(keyHandler_);
  focus_ = m;
  // An open drawer closes on Escape or back before any navigator pops.
  if (m) {
    keyHandler_ = m->addGlobalHandler([this](const KeyEvent& e) {
      // Returning false passes the key on to others; true consumes it. With the drawer closed even
      // Escape and back go on, so a navigator can still pop the page.
      if (!drawerOpen_ || (e.key != LogicalKey::escape && e.key != LogicalKey::back)) return false;
      closeDrawer();
      return true;
    });
  }
}

void ScaffoldState::dispose() {
  // The handler captures this state, so it must not outlive it.
  if (focus_) focus_->removeGlobalHandler(keyHandler_);
}

void ScaffoldState::didUpdateWidget(const Scaffold&) {
  // Without the reset, a drawer supplied again by a later rebuild would appear already open.
  if (!widget().options.drawer) drawerOpen_ = false;
}

WidgetPtr ScaffoldState::build(BuildContext& context) {
  const ThemeData& t = Theme::of(context);
  const ScaffoldOptions& o = widget().options;
  WidgetList column;
  if (o.appBar) column.push_back(o.appBar);
  // The Expanded is there even without a body, so the bottom bar keeps its place at the lower
  // edge.
  column.push_back(make<Expanded>(o.body ? o.body : WidgetPtr(SizedBox::shrink())));
  if (o.bottomNavigationBar) column.push_back(o.bottomNavigationBar);
  BoxDecoration bg;
  bg.color = o.backgroundColor.value_or(t.scaffoldBackgroundColor);
  // Later layers lie on top: the page, the floating button, the scrim and then the drawer. The
  // order makes an open drawer's scrim cover the button too.
  WidgetList layers{make<DecoratedBox>(
      bg, make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch}))};
  if (o.floatingActionButton) {
    layers.push_back(make<Positioned>(StackPlacement{.right = 16, .bottom = 16}, o.floatingActionButton));
  }
  if (o.drawer && drawerOpen_) {
    GestureDetector::Callbacks cb;
    cb.onTap = [this] { closeDrawer(); };
    BoxDecoration scrim;
    scrim.color = Color{0x8A000000};
    // The scrim fills the whole stack and is opaque to hits, so a tap beside the drawer closes it
    // and does not reach the page below.
    layers.push_back(Positioned::fill(make<GestureDetector>(
        std::move(cb), make<DecoratedBox>(scrim, SizedBox::expand()), HitTestBehavior::opaque)));
    // Pinned to the left, top and bottom but not to the right: the drawer takes the full height
    // and chooses its own width.
    layers.push_back(make<Positioned>(StackPlacement{.left = 0, .top = 0, .bottom = 0}, o.drawer));
  }
  return make<Stack>(std::move(layers), Alignment::topLeft(), StackFit::expand);
}

WidgetPtr AppBar::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  const AppBarTheme& a = t.appBarTheme;
  Color fg = a.foregroundColor.value_or(t.colorScheme.onSurface);
  // A leading widget given by the caller wins; the lookups below run only when there is none and
  // an implied one is allowed.
  WidgetPtr leading = options.leading;
  if (!leading && options.automaticallyImplyLeading) {
    ScaffoldState* scaffold = Scaffold::maybeOf(context);
    NavigatorState* nav = Navigator::maybeOf(context);
    RoutePtr route = routeOf(context);
    // The drawer is checked first, so a pushed page that also has a drawer shows the menu button
    // and no back button. On the first route without a drawer neither branch applies and the
    // leading place stays empty.
    if (scaffold && scaffold->hasDrawer()) {
      leading = make<IconButton>(
          "menu", IconButtonOptions{
                      .onPressed = [scaffold] { scaffold->openDrawer(); }, .tooltip = "Menu", .color = fg});
    } else if (nav && route && !route->isFirst()) {
      leading = make<IconButton>(
          "arrow_back",
          IconButtonOptions{.onPressed = [nav] { nav->maybePop(); }, .tooltip = "Back", .color = fg});
    }
  }
  TextStyle title = a.titleTextStyle.value_or(t.textTheme.titleLarge);
  title.color = fg;
  WidgetPtr titleWidget =
      options.titleWidget
          ? options.titleWidget
          : make<Text>(options.title, TextOptions{.style = title, .maxLines = 1, .ellipsis = true});
  // The bar's own option overrides the theme's setting.
  bool center = options.centerTitle.value_or(a.centerTitle);
  WidgetList row;
  // Without a leading widget a gap of 16 keeps the title off the edge; with one, the gap is 8 and
  // follows it.
  row.push_back(leading ? leading : SizedBox::ofWidth(16));
  if (leading) row.push_back(SizedBox::ofWidth(8));
  row.push_back(
      make<Expanded>(make<Align>(titleWidget, center ? Alignment::center() : Alignment::centerLeft())));
  for (const WidgetPtr& w : options.actions) row.push_back(w);
  row.push_back(SizedBox::ofWidth(8));
  // Only the toolbar row has the theme's fixed height. The optional bottom widget adds its own
  // below, and the column's minimum main size keeps the bar no taller than the two.
  WidgetList column{make<SizedBox>(-1, a.toolbarHeight, make<Row>(std::move(row)))};
  if (options.bottom) column.push_back(options.bottom);
  BoxDecoration bg;
  // The first colour set wins: the bar's option, then the app bar theme, then the scheme's
  // surface.
  bg.color = options.backgroundColor.value_or(a.backgroundColor.value_or(t.colorScheme.surface));
  bg.boxShadow = elevationShadows(t, a.elevation);
  return make<DecoratedBox>(
      bg, make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}));
}

WidgetPtr Drawer::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  BoxDecoration bg;
  bg.color = t.colorScheme.surfaceContainerLow;
  bg.borderRadius = BorderRadius{0, 16, 16, 0};
  bg.boxShadow = elevationShadows(t, t.drawerTheme.elevation);
  // Only the width is fixed here; the height comes from the scaffold, which pins the drawer at the
  // top and bottom.
  return make<SizedBox>(width, -1, make<DecoratedBox>(bg, child));
}

}  // namespace kit::ui::material
