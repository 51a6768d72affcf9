// The workforce block of a work target's page, the project page's section and the worker card opener.
#include "src/modules/workforce/ui/workforce_work_target_section.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/widget_names.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/modules/workforce/ui/workforce_assignments_section.h"
#include "src/modules/workforce/ui/workforce_page.h"
#include "src/modules/workforce/ui/workforce_time_section.h"
#include "src/organizations/organization_member_capability_keys.h"

namespace talvaris::workforce {

using namespace kit::ui::widget_names;

// Places a target's assignments and working time on another module's page, and opens a worker's
// page from there. The project page's section describes the project as a work target and hands it
// to the widget, which checks scope and rights before it creates the two lists. The opener repeats
// the scope check through the provider container, because it runs from a callback and has no
// WidgetRef.
kit::ui::WidgetPtr WorkforceWorkTargetSection::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  if (watchScopeRecord(ref) != scope || !scope.snapshot.fingerprint) return kit::ui::SizedBox::shrink();
  // A reader with no workforce right sees no block rather than two refusals.
  const bool view = ref.watch(currentPersonCanPerformProvider(kViewCapability));
  const bool selfService = ref.watch(currentPersonCanPerformProvider(kSelfServiceCapability));
  if (!view && !selfService) return kit::ui::SizedBox::shrink();
  // Scope epochs, target and writability are all part of the key, so a change in any of them gives
  // both sections a new identity and fresh state instead of the old filter and page. An example is
  // "workforce-target|4|7|projects|<id>|writable".
  const std::string base = "workforce-target|" + std::to_string(scope.epoch) + "|" +
                           std::to_string(scope.snapshot.epoch) + "|" + target.ns + "|" + target.subjectId +
                           "|" + (writable ? "writable" : "read-only");
  const WorkforceSectionInputs assignments{
      .scope = scope, .target = target, .allowSelfService = false, .writable = writable};
  // Differs from the assignments' inputs only in allowSelfService: a self-service reader may act
  // on time but not on assignments.
  const WorkforceSectionInputs time{
      .scope = scope, .target = target, .allowSelfService = true, .writable = writable};
  return keyed<kit::ui::Column>(
      Key("workforce-work-target"),
      kit::ui::WidgetList{keyed<WorkforceAssignmentsSection>(Key(base + "|assignments"), assignments),
                          make<material::Divider>(false, 32.0),
                          keyed<WorkforceTimeSection>(Key(base + "|time"), time)},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

projects::ProjectDetailsSection projectWorkforceSection() {
  return projects::ProjectDetailsSection{
      .key = "project_workforce",
      .moduleKey = techniciansModuleKey(),
      .sortOrder = 150,
      .builder = [](kit::ui::BuildContext&, const projects::OrganizationProject& project,
                    const projects::ProjectScope& scope) -> kit::ui::WidgetPtr {
        WorkTargetRef target{.organizationId = project.organizationId,
                             .ns = "projects",
                             .subjectId = project.projectId.value(),
                             .label = project.title,
                             .accessible = true};
        // Archiving only removes the write commands; the lists stay readable.
        return make<WorkforceWorkTargetSection>(scope, std::move(target), !project.isArchived());
      }};
}

kit::Future<void> openWorkforceWorker(kit::ui::BuildContext& context, WorkerCardOpenRequest request) {
  kit::ProviderContainer& container = kit::ui::providerContainerOf(context);
  const OrganizationId* scopeOrganization = request.scope.organization();
  // The organization pointer is tested before it is dereferenced. A scope without an organization,
  // a worker of another one or a stale scope ends the call silently, with no page pushed.
  if (!scopeOrganization || *scopeOrganization != request.organizationId ||
      !scopeRecordIsCurrent(container, request.scope))
    co_return;
  // The ids are copied into the builder, as the route may build its page after request has been
  // used.
  material::RoutePtr route = material::pageRoute(
      [organizationId = request.organizationId, workerId = request.workerId](kit::ui::BuildContext&) {
        return make<WorkerDetailsPage>(organizationId, workerId, false);
      });
  co_await material::Navigator::of(context).push(std::move(route));
}

}  // namespace talvaris::workforce
