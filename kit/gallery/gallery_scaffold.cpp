// The gallery panel's scaffold: app bar, body, floating button, drawer and bottom area.
#include "kit/gallery/gallery_panel_state.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Shows a whole application frame inside the panel, held in a box 240 high that its bar, body and
// bottom area have to share. The floating button uses press(), so it raises the same count as the
// buttons group. The gallery test expects exactly one Scaffold in each panel.
WidgetPtr GalleryPanelState::scaffold() {
  return make<SizedBox>(
      -1, 240,
      make<Scaffold>(ScaffoldOptions{
          .appBar = make<AppBar>(AppBarOptions{.title = "Scaffold"}),
          .body = make<Center>(make<Text>("Scaffold body")),
          .floatingActionButton =
              make<FloatingActionButton>(FloatingActionButtonOptions{.onPressed = press(), .icon = "add"}),
          .drawer = make<Drawer>(make<ListTile>(ListTileOptions{.title = "Drawer item"})),
          .bottomNavigationBar =
              make<Container>(ContainerOptions{.padding = EdgeInsets::all(8)}, make<Text>("Bottom area"))}));
}

}  // namespace kit::gallery
