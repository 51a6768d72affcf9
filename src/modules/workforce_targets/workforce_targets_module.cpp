// The workforce targets' entry.
#include "src/modules/workforce_targets/workforce_targets_module.h"

#include "kit/state/ref.h"
#include "src/modules/project_documents/logic/assigned_project_providers.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/modules/workforce_targets/logic/workforce_target_providers.h"
#include "src/modules/workforce_targets/ui/workforce_service_section.h"
#include "src/modules/workforce_targets/ui/workforce_target_picker.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::workforce_targets {
namespace {

// Assigned projects exist only while the workforce module is allowed.
kit::Future<bool> workforceAllowed(kit::Ref ref) {
  // Watched, not read once, so a changed decision recomputes the flag. The Ref is a by-value
  // parameter and so lives in the coroutine's frame, past the provider callback that passed it by
  // reference.
  kit::Future<ModuleAccessDecision> decision =
      ref.watch(currentModuleAccessProvider(workforce::techniciansModuleKey()).future());
  const ModuleAccessDecision answer = co_await decision;
  // Whatever the reason for a denial, the flag is simply false.
  co_return answer.isAllowed();
}

}  // namespace

// Builds only the description: the search and the overrides are created when the caller invokes
// the two lambdas, while the work order section is added at once.
ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "workforce_targets",
      .storeProviders =
          [](const ModuleContext& context) {
            // The search needs the backend port, so it takes the context. The cast gives the
            // override the interface type, so readers do not depend on the backend class.
            return std::vector<kit::Override>{workforceTargetSearchProvider.overrideWithValue(
                std::static_pointer_cast<WorkforceTargetSearch>(
                    std::make_shared<SupabaseWorkforceTargetSearch>(context.ports.backend)))};
          },
      .rootOverrides =
          [](const ModuleContext&) {
            // The ports are optional values, so each callback is wrapped in an engaged optional.
            // These overrides need nothing from the context, which is why it is unnamed.
            return std::vector<kit::Override>{
                workforce::workforceWorkTargetPickerProvider.overrideWithValue(
                    std::optional<workforce::WorkforceWorkTargetPicker>(workforce::WorkforceWorkTargetPicker(
                        [](kit::ui::BuildContext& context, std::optional<WorkTargetRef> initial,
                           workforce::WorkforceScope scope) {
                          return chooseWorkforceTarget(context, std::move(initial), std::move(scope));
                        }))),
                workforce::workforceWorkTargetOpenerProvider.overrideWithValue(
                    std::optional<workforce::WorkforceWorkTargetOpener>(workforce::WorkforceWorkTargetOpener(
                        [](kit::ui::BuildContext& context, workforce::WorkforceScope scope,
                           WorkTargetRef target) {
                          // The argument order differs from the picker's: here the scope comes
                          // before the target, there the initial target comes before the scope.
                          return openWorkforceTarget(context, std::move(scope), std::move(target));
                        }))),
                project_documents::assignedProjectRelationAvailableProvider.overrideWith(
                    [](kit::Ref& ref) { return workforceAllowed(ref); })};
          }};
  // Adds to a slot owned by the work orders, so their details page can show this section without
  // naming this module.
  entry.slots.add(work_orders::workOrderDetailsSectionsSlot,
                  std::make_shared<const work_orders::WorkOrderDetailsSection>(workforceServiceSection()));
  return entry;
}

}  // namespace talvaris::workforce_targets
