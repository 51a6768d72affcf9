// The gallery page, its panels and the layout shared by the panel's groups of controls.
#include "kit/gallery/gallery.h"

#include "kit/gallery/gallery_panel_state.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/tabs.h"
#include "kit/ui/scroll_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Builds a page with two GalleryPanels side by side, each under a Theme of its own. A panel's
// build() looks its theme up through the context, so the same code yields the light and the dark
// column. It stacks titled sections in a scroll view, using the small layout helpers here for even
// spacing. Each panel gets its own state with its own controllers, so working a control in one
// column leaves the other's state alone.
WidgetPtr gallerySection(BuildContext& context, const std::string& title, WidgetPtr body) {
  TextStyle style = Theme::of(context).textTheme.titleMedium;
  return make<Padding>(
      EdgeInsets::only(16, 16, 16, 0),
      make<Column>(
          WidgetList{make<Text>(title, TextOptions{.style = style}), SizedBox::ofHeight(8), body},
          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min}));
}

// Leaves the same gap of 8 between neighbours and between lines.
WidgetPtr galleryWrap(WidgetList children) {
  return make<Wrap>(std::move(children), WrapOptions{.spacing = 8, .runSpacing = 8});
}

WidgetPtr galleryColumn(WidgetList children) {
  return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                       .mainAxisSize = MainAxisSize::min});
}

// The controllers are made with the state and not in build(), so text, tab and scroll positions
// outlast the rebuilds that setState() causes.
GalleryPanelState::GalleryPanelState()
    : tabs_(std::make_shared<TabController>(2)),
      amount_(std::make_shared<TextEditingController>("1 250,00")),
      expansion_(std::make_shared<ExpansionTileController>()),
      tableScroll_(std::make_shared<ScrollController>()),
      listScroll_(std::make_shared<ScrollController>()) {}

GalleryPanelState::~GalleryPanelState() = default;

// Gives a handler that counts a press inside setState(). It holds a bare pointer to this state, so
// it must not be called after the state is gone.
std::function<void()> GalleryPanelState::press() {
  return [this] { setState([&] { ++presses_; }); };
}

WidgetPtr GalleryPanelState::build(BuildContext& context) {
  // Found through the context, so this is the Theme wrapped around this panel and not the app's.
  const ThemeData& t = Theme::of(context);
  // Three sources are joined into one list, in this order, to share the single "Panels" section.
  WidgetList panels = tilesAndTabs();
  for (WidgetPtr& w : dataAndScrolling()) panels.push_back(std::move(w));
  panels.push_back(scaffold());
  WidgetList body;
  body.push_back(make<AppBar>(AppBarOptions{.title = widget().name}));
  body.push_back(gallerySection(context, "Buttons", buttons()));
  body.push_back(gallerySection(context, "Text fields", textFields()));
  body.push_back(gallerySection(context, "Toggles", toggles()));
  body.push_back(gallerySection(context, "Selection", selection()));
  body.push_back(gallerySection(context, "Panels", galleryColumn(std::move(panels))));
  body.push_back(gallerySection(context, "Overlays", overlays()));
  body.push_back(SizedBox::ofHeight(24));
  // The panel paints its own background, as the two columns need different ones on one page.
  BoxDecoration bg;
  bg.color = t.scaffoldBackgroundColor;
  // The panel's own text style: under a bare Theme the app's (light) default would stay, dark on dark.
  return make<DefaultTextStyle>(
      t.textTheme.bodyMedium,
      make<DecoratedBox>(
          bg, make<SingleChildScrollView>(
                  make<Column>(std::move(body), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                            .mainAxisSize = MainAxisSize::min}))));
}

std::unique_ptr<StateBase> GalleryPanel::createState() const {
  return std::make_unique<GalleryPanelState>();
}

WidgetPtr Gallery::build(BuildContext&) const {
  // Each theme falls back on its own: a caller may give only the dark one and keep the default
  // light.
  ThemeData l = light.value_or(ThemeData::light());
  ThemeData d = dark.value_or(ThemeData::dark());
  // The home builder holds copies of both themes, so it doesn't depend on the locals of this call.
  // The app itself gets the light theme, and the panels override it.
  return make<MaterialApp>(MaterialAppOptions{
      .title = "Gallery", .theme = l, .home = [l, d](BuildContext&) -> WidgetPtr {
        return make<Row>(WidgetList{make<Expanded>(make<Theme>(l, make<GalleryPanel>("Light"))),
                                    make<Expanded>(make<Theme>(d, make<GalleryPanel>("Dark")))},
                         FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch});
      }});
}

}  // namespace kit::gallery
