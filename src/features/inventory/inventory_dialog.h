// The inventory's dialogs open under the shared dialog context guard: a dialog opened for one
// organization context (snapshot) hides and closes, answering nothing, as soon as the context changes.
//
//   showDialog<PartCreationSource>(context, [dialog = inventoryGuardedDialog(context,
//   make<PartSourceDialog>())]
//                                  (BuildContext&) { return dialog; });
#pragma once

#include "kit/ui/widget.h"

namespace talvaris::inventory {

// `dialog` under a guard bound to the context snapshot current in `opener`'s provider scope.
kit::ui::WidgetPtr inventoryGuardedDialog(kit::ui::BuildContext& opener, kit::ui::WidgetPtr dialog);

}  // namespace talvaris::inventory
