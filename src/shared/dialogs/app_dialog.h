// The shared dialogs: AppDialog (the standard dialog frame: icon and large bold title, a scrollable body,
// right-aligned wrapping actions) and AppConfirmDialog (cancel answers false, confirm answers true).
//
//   std::optional<bool> yes = co_await showAppConfirmDialog(context, {.title = "Usunąć?", .message = "..."});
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
