// The inventory's dialogs open under the shared dialog context guard: a dialog opened for one
// organization context (snapshot) hides and closes, answering nothing, as soon as the context changes.
//
//   showDialog<PartCreationSource>(context, [dialog = inventoryGuardedDialog(context,
//   make<PartSourceDialog>())]
//                                  (BuildContext&) { return dialog; });
#pragma once

#include "kit/async/future.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::dialogs {
struct AppConfirmDialogOptions;
}  // namespace talvaris::shared::dialogs

namespace talvaris::inventory {

// `dialog` under a guard bound to the context snapshot current in `opener`'s provider scope.
kit::ui::WidgetPtr inventoryGuardedDialog(kit::ui::BuildContext& opener, kit::ui::WidgetPtr dialog);

// Asks `prompt` under that guard: true only when confirmed in the context it was asked in.
kit::Future<bool> confirmInventoryDelete(kit::ui::BuildContext& opener,
                                         shared::dialogs::AppConfirmDialogOptions prompt);

}  // namespace talvaris::inventory
