// The gallery panel's overlays: a dialog, a snack bar, the date and time pickers and a popup menu.
#include "kit/gallery/gallery_panel_state.h"

#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/snack_bar.h"

namespace kit::gallery {

using namespace kit::ui;
using namespace kit::ui::material;

// Gives one trigger to each kind of overlay, so nothing here is open until its button is pressed.
// The button callbacks capture the panel's state and ask for its context at the moment of the
// press, not during the build, so the state must still be alive then. The picks are not stored:
// the pickers are called without using a result, and the menu's callback is empty.
WidgetPtr GalleryPanelState::overlays() {
  return galleryWrap(
      {make<OutlinedButton>(
           "Dialog",
           ButtonOptions{.onPressed =
                             [this] {
                               // The dialog is opened from the panel's context, but its content is
                               // built with a context of its own, c.
                               showDialog<bool>(this->context(), [](BuildContext& c) -> WidgetPtr {
                                 return make<AlertDialog>(AlertDialogOptions{
                                     .title = "Dialog",
                                     .contentText = "Dialog content",
                                     .actions = {make<TextButton>("Close", ButtonOptions{.onPressed = [&c] {
                                                                    // Popping the navigator found from c closes the
                                                                    // dialog. The callback holds c by reference, so that
                                                                    // context has to live as long as the button does.
                                                                    Navigator::of(c).pop();
                                                                  }})}});
                               });
                             }}),
       make<OutlinedButton>("Snack bar", ButtonOptions{.onPressed =
                                                           [this] {
                                                             // The messenger is looked up from the panel's
                                                             // context, so a ScaffoldMessenger has to be found
                                                             // from there. The "Undo" action carries an empty
                                                             // callback.
                                                             ScaffoldMessenger::of(this->context())
                                                                 .showSnackBar(
                                                                     {.content = "Snack bar",
                                                                      .action = SnackBarAction{"Undo", {}}});
                                                           }}),
       make<OutlinedButton>("Date picker", ButtonOptions{.onPressed =
                                                             [this] {
                                                               // The initial day has to lie within the first and
                                                               // last day; here it falls inside the one year they
                                                               // span. Change the three together.
                                                               showDatePicker(this->context(),
                                                                              {.initialDate = {2026, 3, 14},
                                                                               .firstDate = {2026, 1, 1},
                                                                               .lastDate = {2026, 12, 31}});
                                                             }}),
       make<OutlinedButton>("Time picker",
                            ButtonOptions{.onPressed =
                                              [this] {
                                                // The picker starts at half past nine, given as hour
                                                // and minute.
                                                showTimePicker(this->context(), {.initialTime = {9, 30}});
                                              }}),
       make<PopupMenuButton<int>>(
           PopupMenuOptions<int>{.items = {{1, "Edit", "edit"}, {2, "Delete", "delete"}},
                                 .onSelected = [](const int&) {},
                                 .tooltip = "Menu"})});
}

}  // namespace kit::gallery
