// The gallery panel's cards, list tiles, expansion tiles and tabs.
#include "kit/gallery/gallery_panel_state.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/tabs.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Builds the card, the expansion tiles and the tabs as a list of widgets. The badge takes presses_
// at build time, so a press made anywhere in the panel shows only once the panel is rebuilt.
WidgetList GalleryPanelState::tilesAndTabs() {
  // The tab bar and the tab view share tabs_, which keeps the chosen tab and the visible page
  // together, so the number of tabs and of pages must stay equal. The gallery test looks for the
  // text "First tab".
  return WidgetList{
      make<Card>(
          make<ListTile>(ListTileOptions{.leading = make<Icon>("person"),
                                         .title = "List tile in a card",
                                         .subtitle = "Subtitle",
                                         .trailing = Badge::count(presses_, make<Icon>("notifications")),
                                         .onTap = press()})),
      make<Divider>(),
      make<ExpansionTile>("Expansion tile", WidgetList{make<Text>("Hidden content")}),
      make<ExpansionTile>("Expansion tile with a controller", WidgetList{make<Text>("Kept content")},
                          ExpansionTileOptions{.controller = expansion_, .maintainState = true}),
      make<TabBar>(std::vector<Tab>{{"First"}, {"Second"}}, tabs_),
      make<SizedBox>(-1, 40,
                     make<TabBarView>(WidgetList{make<Text>("First tab"), make<Text>("Second tab")}, tabs_))};
}

}  // namespace kit::gallery
