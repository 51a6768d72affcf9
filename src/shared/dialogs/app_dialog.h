// The shared dialogs: AppDialog (the standard dialog frame: icon and large bold title, a scrollable body,
// right-aligned wrapping actions) and AppConfirmDialog (cancel answers false, confirm answers true).
//
//   AppConfirmDialogOptions question{.title = "Usunąć?", .message = "..."};
//   std::optional<bool> yes = co_await showAppConfirmDialog(context, std::move(question));
//   if (yes == true) remove();
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/ui/widget.h"

namespace talvaris::shared::dialogs {

struct AppDialogOptions {
  std::string title;
  kit::ui::WidgetPtr content{};
  kit::ui::WidgetPtr child{};  // shown when there is no content
  std::vector<kit::ui::WidgetPtr> actions{};
  std::string icon{};
  double maxWidth = 480;  // 620 and 680 for the large customer forms
};

// Where the frames of the shared dialogs and of the shared controls differ.
struct AppDialogFrameStyle {
  bool headlineTitle = true;  // headline-small title, else title-large
  double padding = 24;
  double actionsGap = 16;
  std::string key = "shared-dialog-frame";
  std::optional<double> insetHorizontal{};  // with insetVertical: the dialog's own inset
  double insetVertical = 0;
};

// The frame both dialogs draw: icon and bold title, the body scrolling, the actions right-aligned.
kit::ui::WidgetPtr appDialogFrame(kit::ui::BuildContext& context, const AppDialogOptions& options,
                                  const AppDialogFrameStyle& style);

class AppDialog final : public kit::ui::StatelessWidget {
 public:
  explicit AppDialog(AppDialogOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const AppDialogOptions options;
};

struct AppConfirmDialogOptions {
  std::string title;
  std::string message;
  std::optional<std::string> confirmLabel{};  // default "commonDialogDelete"
  std::optional<std::string> cancelLabel{};   // default "commonDialogCancel"
};

class AppConfirmDialog final : public kit::ui::StatelessWidget {
 public:
  explicit AppConfirmDialog(AppConfirmDialogOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const AppConfirmDialogOptions options;
};

// Shows the confirmation dialog; true for confirm, false for cancel, none when dismissed otherwise.
kit::Future<std::optional<bool>> showAppConfirmDialog(kit::ui::BuildContext& context,
                                                      AppConfirmDialogOptions options);

}  // namespace talvaris::shared::dialogs
