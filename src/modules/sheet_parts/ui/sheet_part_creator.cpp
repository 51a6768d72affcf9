// The sheet-part creator.
#include "src/modules/sheet_parts/ui/sheet_part_creator.h"

#include <memory>
#include <string>

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/widget_names.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/project_parts/logic/part_sheet_support.h"
#include "src/modules/project_parts/ui/project_part_creator.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/sheet_parts/logic/sheet_part.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"
#include "src/tools/platform/launch/sheet_launch_service.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::sheet_parts {
namespace {

using namespace kit::ui::widget_names;
using project_parts::ProjectPartCreation;

// Opens the sheet designer in a dialog and turns the result it delivers into a part creation.
// createSheetPart checks scope, part and adapter, then hands the designer a launch service whose
// callback runs returnResult. Both coroutines share one OpenDialog: the callback stores the
// creation there and removes the route, which wakes the waiting createSheetPart to read it.
// SheetPartDialog swaps the designer for an empty box once its scope or write right is gone.
const ToolKey& sheetKey() {
  static const ToolKey key("sheet_metal");
  return key;
}

// The organization context and the session as one text: equal while neither changes.
std::string contextStamp(const kit::Ref& ref) {
  return activeOrganizationContextStamp(ref.read(activeOrganizationContextSnapshotProvider)) + "|" +
         std::to_string(ref.read(sessionAuthEpochProvider));
}

// Where the open dialog is and what it closed with.
struct OpenDialog {
  // Weak because the dialog's builder holds the launch service, whose callback holds this struct:
  // a strong pointer could let the route keep itself alive.
  std::weak_ptr<material::Route> route;
  // Stays empty until a result is accepted, so a dialog closed by hand answers none.
  std::optional<ProjectPartCreation> creation;
};

// The mounted check comes before the scope check, which reads through ref. A route not yet
// recorded counts as closed.
bool stillOpen(const kit::Ref& ref, const projects::ProjectScope& scope, const OpenDialog& dialog) {
  const material::RoutePtr route = dialog.route.lock();
  return ref.mounted() && route && route->isActive() && scopeRecordIsCurrent(ref, scope);
}

kit::Future<void> returnResult(kit::Ref ref, projects::ProjectScope scope, std::shared_ptr<OpenDialog> dialog,
                               std::shared_ptr<TalvarisPersonalToolsAdapter> adapter, ToolResultId resultId) {
  if (!stillOpen(ref, scope, *dialog)) throw kit::StateError("Stale part launch");
  // An id that could name no result is not sent.
  const ToolResultId id = sheetPartResultId(resultId.value());
  // Reached only with an id that sheetPartResultId took, since it throws on others before any
  // request goes out.
  kit::Future<ToolCapabilityResult> reading = adapter->getResult(id);
  const ToolCapabilityResult result = co_await reading;
  // The person may have closed the dialog or switched organization during the read, so the check
  // before it no longer counts.
  if (!stillOpen(ref, scope, *dialog)) throw kit::StateError("Stale part return");
  // Converted before the dialog is touched: if this throws, the route stays and the designer gets
  // the error through the future.
  ProjectPartCreation creation = sheetPartFromResult(result, id);
  if (const material::RoutePtr route = dialog->route.lock(); route && route->isActive()) {
    // Must be stored before removeRoute, because closing the route lets createSheetPart go on and
    // read it.
    dialog->creation = std::move(creation);
    route->navigator()->removeRoute(route);
  }
}

// The designer in the dialog, while the scope holds and the person may write projects.
class SheetPartDialog final : public kit::ui::ConsumerWidget {
 public:
  SheetPartDialog(projects::ProjectScope scope, ToolHostServices services)
      : scope(std::move(scope)), services(std::move(services)) {}

  WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    // These are watched, not read, so a change while the dialog is open rebuilds it.
    if (ref.watch(activeOrganizationContextSnapshotProvider) != scope.snapshot ||
        !watchSessionEpochIs(ref, scope.epoch) ||
        !ref.watch(projects::projectCanWriteProvider({.archive = false, .scope = scope}))) {
      return kit::ui::SizedBox::shrink();
    }
    kit::ui::BuildContext* at = &context;
    // The override reaches just the widgets below this scope, so the page finds the services with
    // the launch entry while the rest of the app keeps its own.
    return make<kit::ui::ProviderScope>(
        make<TalvarisToolsCatalogPage>(TalvarisToolsCatalogPageOptions{
            .toolKey = sheetKey(), .onBack = [at] { material::Navigator::of(*at).maybePop(); }}),
        std::vector<kit::Override>{talvarisToolServicesProvider(sheetKey()).overrideWithValue(services)});
  }

  const projects::ProjectScope scope;
  const ToolHostServices services;
};

}  // namespace

kit::Future<std::optional<ProjectPartCreation>> createSheetPart(
    kit::ui::BuildContext& context, kit::Ref ref, std::optional<project_parts::ProjectPart> existing,
    projects::ProjectScope scope) {
  if (!context.mounted() || !scopeRecordIsCurrent(ref, scope)) co_return std::nullopt;
  if (existing && !project_parts::canEditProjectPartInSheet(*existing)) co_return std::nullopt;
  const ToolHostServices services = ref.read(talvarisToolServicesProvider(sheetKey()));
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter = ref.read(talvarisPersonalToolsAdapterProvider);
  if (!adapter) co_return std::nullopt;
  std::optional<sheet_metal::SheetSpecification> initial;
  // A stored specification that does not read throws here, before a dialog exists.
  if (existing) initial = projectPartSheetSpecification(*existing);

  auto dialog = std::make_shared<OpenDialog>();
  auto launch = std::make_shared<sheet_metal::SheetLaunchService>(
      std::move(initial), [ref] { return contextStamp(ref); },
      [ref, scope, dialog, adapter](ToolResultId resultId) {
        return returnResult(ref, scope, dialog, adapter, std::move(resultId));
      });
  ToolHostServices withLaunch = services;
  // Stands in for a null registry, so the launch entry is added to an empty one.
  const ToolExternalServiceRegistry none;
  withLaunch.externalServices = std::make_shared<const ToolExternalServiceRegistry>(
      (services.externalServices ? *services.externalServices : none)
          .with("sheet_launch", std::move(launch)));
  material::Route::Builder builder = [scope, withLaunch](kit::ui::BuildContext&) -> WidgetPtr {
    return make<projects::ProjectDialogScopeBoundary>(scope, make<SheetPartDialog>(scope, withLaunch));
  };
  material::RoutePtr route;
  // A tap outside the dialog must not discard an unfinished design.
  kit::Future<std::optional<std::monostate>> closed = material::showDialog<std::monostate>(
      context, std::move(builder), material::DialogOptions{.barrierDismissible = false}, &route);
  // Until this is set, stillOpen is false and a delivered result would be refused as stale.
  dialog->route = route;
  (void)co_await closed;
  co_return dialog->creation;
}

kit::Override sheetPartCreatorBinding() {
  return project_parts::projectPartCreatorProvider.overrideWith([](kit::Ref& ref) {
    std::shared_ptr<const ToolRegistry> registry = ref.watch(talvarisToolRegistryProvider);
    if (!registry || !registry->find(sheetKey())) return project_parts::ProjectPartCreator();
    // The creator outlives this call, so it keeps its own copy of ref instead of the reference
    // parameter.
    const kit::Ref held = ref;
    return project_parts::ProjectPartCreator([held](kit::ui::BuildContext& context,
                                                    std::optional<project_parts::ProjectPart> existing,
                                                    projects::ProjectScope scope) {
      return createSheetPart(context, held, std::move(existing), scope);
    });
  });
}

}  // namespace talvaris::sheet_parts
