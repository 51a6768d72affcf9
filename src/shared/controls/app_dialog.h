// The shared controls' dialog frame: a header (optional icon, bold title), the content in a scroll area and
// the actions right-aligned in a wrapping row; never taller than the window minus 48.
//
//   showDialog<bool>(context, [](BuildContext&) {
//     return make<talvaris::shared::controls::AppDialog>(AppDialogOptions{.title = "Usuń", .content = body,
//                                                                         .actions = {cancel, confirm}}); });
#pragma once

#include <string>
#include <vector>

#include "kit/ui/widget.h"

namespace talvaris::shared::controls {

struct AppDialogOptions {
  std::string title;
  kit::ui::WidgetPtr content{};
  std::vector<kit::ui::WidgetPtr> actions{};
  std::string icon{};
  double maxWidth = 480;
};

class AppDialog final : public kit::ui::StatelessWidget {
 public:
  explicit AppDialog(AppDialogOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const AppDialogOptions options;
};

}  // namespace talvaris::shared::controls
