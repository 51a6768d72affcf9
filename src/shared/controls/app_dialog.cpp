// The shared controls' dialog frame.
#include "src/shared/controls/app_dialog.h"

#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::shared::controls {

using kit::ui::WidgetPtr;

// Adds no layout of its own: it passes the caller's options to the common dialog frame together
// with a fixed style for this family of dialogs. The vertical inset of 24 applies above and below,
// which is where the 48 in the height limit comes from: a window 800 high leaves at most 752 for
// the dialog.
WidgetPtr AppDialog::build(kit::ui::BuildContext& context) const {
  return dialogs::appDialogFrame(context,
                                 dialogs::AppDialogOptions{.title = options.title,
                                                           .content = options.content,
                                                           .actions = options.actions,
                                                           .icon = options.icon,
                                                           .maxWidth = options.maxWidth},
                                 dialogs::AppDialogFrameStyle{.headlineTitle = false,
                                                              .padding = 20,
                                                              .actionsGap = 20,
                                                              .key = "app-dialog-frame",
                                                              .insetHorizontal = 16,
                                                              .insetVertical = 24});
}

}  // namespace talvaris::shared::controls
