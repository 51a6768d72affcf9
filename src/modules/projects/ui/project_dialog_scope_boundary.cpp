// The dialog scope boundary and the late removal of sub-dialog routes.
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"

#include <any>

#include "kit/ui/material/navigator.h"
#include "kit/ui/ui_root.h"
#include "src/identity/session_state_providers.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::projects {

// Compares the watched scope with a copy of the one the dialog was opened under and leaves hiding
// and closing to the shared guard; the copy lets the check outlive this widget, and the empty
// closeResult stands for no result.
kit::ui::WidgetPtr ProjectDialogScopeBoundary::build(kit::ui::BuildContext&, kit::ui::WidgetRef&) const {
  const ProjectScope guarded = scope;
  return kit::ui::make<shared::dialogs::DialogContextGuard>(
      child,
      shared::dialogs::DialogContextGuardOptions{
          .contextMatches = [guarded](kit::ui::WidgetRef& ref) { return watchScopeRecord(ref) == guarded; },
          .closeResult = std::any()});
}

}  // namespace talvaris::projects
