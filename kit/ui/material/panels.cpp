// Cards, dividers, badges and expansion tiles.
#include "kit/ui/material/panels.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/elevation.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"

namespace kit::ui::material {

// Builds themed surfaces and markers from the current theme, with a widget's own options taking
// precedence over theme values where both exist. Cards, dividers and badges are stateless
// compositions of boxes. The expansion tile instead keeps its open flag in a controller, its own
// or one given to it: a tap on the header changes the controller, which notifies its listeners,
// and the tile's listener rebuilds it and reports the change.
WidgetPtr Card::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  BoxDecoration d;
  // The card's own color wins, then the card theme's, then the color scheme's surface.
  d.color = options.color.value_or(t.cardTheme.color.value_or(t.colorScheme.surfaceContainerLow));
  d.border = t.cardTheme.side;
  d.borderRadius = t.cardTheme.borderRadius;
  d.boxShadow = elevationShadows(t, options.elevation.value_or(t.cardTheme.elevation));
  // The shadow lies outside the clip, which only keeps the content inside the rounded corners.
  WidgetPtr body =
      make<DecoratedBox>(d, make<ClipRRect>(t.cardTheme.borderRadius, make<Padding>(options.padding, child)));
  if (options.onTap)
    body = tapTarget(body, options.onTap, true, {}, options.semanticsIdentifier, {},
                     TapFocus{.ring = {.radius = t.cardTheme.borderRadius}});
  else if (!options.semanticsIdentifier.empty())
    body = make<Semantics>(SemanticsProperties{.identifier = options.semanticsIdentifier}, body);
  return make<Padding>(options.margin.value_or(t.cardTheme.margin), body);
}

// The space is the room the divider takes and the thickness is the line centred in it: space 16
// with thickness 2 leaves 7 on each side.
WidgetPtr Divider::build(BuildContext& context) const {
  const ThemeData& t = Theme::of(context);
  double s = space.value_or(t.dividerTheme.space);
  double th = t.dividerTheme.thickness;
  BoxDecoration d;
  d.color = t.dividerTheme.color.value_or(t.colorScheme.outlineVariant);
  if (vertical)
    return make<SizedBox>(s, -1, make<Center>(make<SizedBox>(th, kInfinity, make<DecoratedBox>(d, nullptr))));
  return make<SizedBox>(-1, s, make<Center>(make<SizedBox>(kInfinity, th, make<DecoratedBox>(d, nullptr))));
}

// Zero and negative counts give an empty label, for which build shows the child alone; 99 stays
// "99" and 100 becomes "99+".
std::shared_ptr<const Badge> Badge::count(int n, WidgetPtr child) {
  return make<Badge>(n <= 0   ? std::string()
                     : n > 99 ? std::string("99+")
                              : std::to_string(n),
                     std::move(child));
}

WidgetPtr Badge::build(BuildContext& context) const {
  if (label.empty() && !dot) return child;
  const ThemeData& t = Theme::of(context);
  TextStyle style = t.textTheme.labelSmall;
  style.color = t.colorScheme.onError;
  BoxDecoration d;
  d.color = t.colorScheme.error;
  d.borderRadius = BorderRadius::circular(8);
  ContainerOptions o;
  o.padding = dot ? EdgeInsets{} : EdgeInsets::symmetric(4, 0);
  o.decoration = d;
  // A dot is exactly 6 by 6. A label gets only minimums, so one digit sits in a 16 by 16 mark and
  // "99+" can widen it.
  o.constraints = dot ? BoxConstraints::tight({6, 6}) : BoxConstraints{.minWidth = 16, .minHeight = 16};
  o.alignment = Alignment::center();
  WidgetPtr mark =
      make<Container>(o, dot ? nullptr : make<Text>(label, TextOptions{.style = style, .maxLines = 1}));
  // The negative offsets push the mark 4 past the child's top right corner, so it covers less of
  // the child.
  return make<Stack>(WidgetList{child, make<Positioned>(StackPlacement{.top = -4, .right = -4}, mark)});
}

ExpansionTileController::ListenerId ExpansionTileController::addListener(std::function<void()> l) {
  ListenerId id = next_++;
  listeners_.emplace(id, std::move(l));
  return id;
}

void ExpansionTileController::removeListener(ListenerId id) {
  listeners_.erase(id);
}

// Setting the value it already has notifies nobody, so a listener that sets the same value again
// does not start a loop.
void ExpansionTileController::set(bool expanded) {
  if (expanded == expanded_) return;
  expanded_ = expanded;
  // Listeners may add or remove others while they run, so the ids are collected first and each is
  // looked up again before its call. One removed meanwhile is skipped, and one added meanwhile
  // waits for the next change.
  std::vector<ListenerId> ids;
  for (const auto& [id, l] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = listeners_.find(id);
    if (it != listeners_.end()) it->second();
  }
}

namespace {

class ExpansionTileState final : public State<ExpansionTile> {
  void initState() override { take(); }
  void didUpdateWidget(const ExpansionTile& old) override {
    // With no controller before and after, the private one stays and the tile keeps its open state
    // across rebuilds.
    if (old.options.controller != widget().options.controller) {
      // The listener must leave the old controller before take replaces both controller_ and
      // listener_.
      controller_->removeListener(listener_);
      take();
    }
  }
  void dispose() override { controller_->removeListener(listener_); }
  void take() {
    controller_ = widget().options.controller ? widget().options.controller
                                              : std::make_shared<ExpansionTileController>();
    // Set before the listener is added, so the initial expansion causes neither a setState nor an
    // onExpansionChanged call. A controller passed in keeps its own value and initiallyExpanded is
    // ignored.
    if (widget().options.initiallyExpanded && !widget().options.controller) controller_->set(true);
    listener_ = controller_->addListener([this] {
      setState();
      if (widget().options.onExpansionChanged) widget().options.onExpansionChanged(controller_->isExpanded());
    });
  }
  WidgetPtr build(BuildContext& context) override {
    bool open = controller_->isExpanded();
    // The tap callback shares ownership of the controller and does not refer to this state.
    auto c = controller_;
    WidgetPtr header =
        make<ListTile>(ListTileOptions{.leading = widget().options.leading,
                                       .title = widget().title,
                                       .subtitle = widget().options.subtitle,
                                       .trailing = make<Icon>(open ? "expand_less" : "expand_more"),
                                       .onTap = [c] { c->toggle(); },
                                       .semanticsIdentifier = widget().options.semanticsIdentifier});
    WidgetList column{header};
    // A closed tile drops its children, and their state with them, unless maintainState keeps them
    // built but offstage.
    if (open || widget().options.maintainState) {
      column.push_back(make<Offstage>(
          !open,
          make<Column>(widget().children, FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min})));
    }
    if (const std::optional<BorderSide>& border = Theme::of(context).expansionTileTheme.expandedBottomBorder;
        open && border) {
      // The border takes a row of its own below the children, as high as the border is wide, and
      // only while the tile is open.
      column.push_back(SizedBox::ofHeight(
          border->width, make<DecoratedBox>(BoxDecoration{.color = border->color}, nullptr)));
    }
    return make<Semantics>(
        SemanticsProperties{.value = open ? "expanded" : "collapsed"},
        make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                    .mainAxisSize = MainAxisSize::min}));
  }
  std::shared_ptr<ExpansionTileController> controller_;
  ExpansionTileController::ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> ExpansionTile::createState() const {
  return std::make_unique<ExpansionTileState>();
}

}  // namespace kit::ui::material
