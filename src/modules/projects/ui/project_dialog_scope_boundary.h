// ProjectDialogScopeBoundary: shows a dialog's content while the scope it was opened under is current; at
// the first change of session or active organization it hides the content and, after the frame, removes
// its own dialog route without a result (on the shared DialogContextGuard). The project, work-plan, worker
// and other scope-bound dialogs wrap their content in it.
//
//   showDialog<OrganizationProject>(context, [scope](BuildContext&) {
//     return make<ProjectDialogScopeBoundary>(scope, make<ProjectEditDialog>(scope, project, "update")); },
//     ...);
#pragma once

#include "src/shared/dialogs/dialog_context_guard.h"

#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/modules/projects/logic/project_scope.h"

namespace kit::ui::material {
class Route;
}  // namespace kit::ui::material

namespace talvaris::projects {

class ProjectDialogScopeBoundary final : public kit::ui::ConsumerWidget {
 public:
  ProjectDialogScopeBoundary(ProjectScope scope, kit::ui::WidgetPtr child)
      : scope(std::move(scope)), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ProjectScope scope;
  const kit::ui::WidgetPtr child;
};

using shared::dialogs::removeRouteAfterFrame;

}  // namespace talvaris::projects
