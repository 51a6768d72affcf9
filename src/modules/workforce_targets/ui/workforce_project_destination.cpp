// The project a work target opens, decided live by the person's rights.
#include "src/modules/workforce_targets/ui/workforce_project_destination.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/core/ids.h"
#include "src/modules/project_documents/ui/assigned_project_page.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/project_capabilities.h"
#include "src/modules/projects/ui/project_details_page.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce_targets/model/workforce_target_options.h"
#include "src/organizations/organization_member_capability_keys.h"

namespace talvaris::workforce_targets {

using namespace kit::ui::widget_names;

// Chooses what a project target shows, again on each build, from the live scope and the person's
// rights. The checks run in a fixed order: scope and project id, failed rights, rights still
// loading, then the view right, which picks between the full and the assigned project page.
// openWorkforceProject tests the target and the scope once before it pushes the route. The pushed
// widget then watches the same scope and the rights itself, so a later change replaces the content
// of a page that is already open.
WidgetPtr WorkforceProjectDestination::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  auto denied = [&context](bool withAppBar) {
    material::ScaffoldOptions page{
        .body = make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(
            kit::ui::Key("workforce-project-denied"), projects::projectText(context, "denied")))};
    if (withAppBar) page.appBar = make<material::AppBar>(material::AppBarOptions{});
    return make<material::Scaffold>(std::move(page));
  };
  // A target naming no project opens nothing.
  std::optional<ProjectId> project = ProjectId::from(target.subjectId);
  if (!(watchScopeRecord(ref) == scope) || !project) return denied(true);
  const kit::AsyncValue<std::set<std::string>>& keys =
      ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  // The error is tested before the missing value, so a failed load ends in the denied text and not
  // in an endless spinner.
  if (keys.hasError()) return denied(false);
  if (keys.valueOrNull() == nullptr) {
    return make<material::Scaffold>(material::ScaffoldOptions{
        .body = make<kit::ui::Center>(
            kit::ui::keyed<material::CircularProgressIndicator>(kit::ui::Key("workforce-project-loading")))});
  }
  // Reached only once the keys have a value. Asked earlier, a person whose rights were still
  // loading could be taken for one without the view right and be sent to the assigned page.
  if (ref.watch(currentPersonCanPerformProvider(std::string(projects::kViewCapability)))) {
    return make<projects::ProjectDetailsPage>(target.organizationId, std::move(*project));
  }
  return make<project_documents::AssignedProjectPage>(scope, std::move(*project));
}

// Scope and target are taken by value, so the coroutine holds its own copies while it waits for
// the page to close.
kit::Future<void> openWorkforceProject(kit::ui::BuildContext& context, ScopeRecord scope,
                                       WorkTargetRef target) {
  if (target.ns != kProjectTargets || !target.accessible || !scopeRecordHolds(scope, target.organizationId) ||
      !ProjectId::from(target.subjectId))
    co_return;
  // The test above compares the target with the scope passed in; this one compares that scope with
  // the live one.
  if (!scopeRecordIsCurrent(kit::ui::providerContainerOf(context), scope)) co_return;
  material::RoutePtr route = material::pageRoute([scope, target](kit::ui::BuildContext&) -> WidgetPtr {
    return make<WorkforceProjectDestination>(scope, target);
  });
  co_await material::Navigator::of(context).push(std::move(route));
}

}  // namespace talvaris::workforce_targets
