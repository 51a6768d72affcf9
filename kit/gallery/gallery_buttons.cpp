// The gallery panel's buttons: filled, tonal, outlined, text, elevated, disabled, loading, icon and floating
// buttons.
#include "kit/gallery/gallery_panel_state.h"

#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Lays out the button variants in one wrapping group. A single press() callback is shared by the
// enabled buttons, so a tap on any of them adds to the same count, which tilesAndTabs shows on its
// badge.
WidgetPtr GalleryPanelState::buttons() {
  auto onPressed = press();
  // "Disabled" differs by having no callback, while "Loading" keeps its callback and sets a flag.
  // The gallery test expects the text "Filled" once per panel, and counts the loading button's
  // ring among three, so another of either breaks it.
  return galleryWrap(
      {make<FilledButton>("Filled", ButtonOptions{.onPressed = onPressed}),
       make<FilledTonalButton>("Tonal", ButtonOptions{.onPressed = onPressed}),
       make<OutlinedButton>("Outlined", ButtonOptions{.onPressed = onPressed, .icon = make<Icon>("add")}),
       make<TextButton>("Text", ButtonOptions{.onPressed = onPressed}),
       make<ElevatedButton>("Elevated", ButtonOptions{.onPressed = onPressed}),
       make<FilledButton>("Disabled", ButtonOptions{}),
       make<FilledButton>("Loading", ButtonOptions{.onPressed = onPressed, .loading = true}),
       make<IconButton>("delete", IconButtonOptions{.onPressed = onPressed, .tooltip = "Delete"}),
       make<IconButton>("edit",
                        IconButtonOptions{.onPressed = onPressed, .variant = IconButtonVariant::filled}),
       make<FloatingActionButton>(FloatingActionButtonOptions{.onPressed = onPressed, .icon = "add"}),
       make<FloatingActionButton>(
           FloatingActionButtonOptions{.onPressed = onPressed, .icon = "add", .label = "Extended"})});
}

}  // namespace kit::gallery
