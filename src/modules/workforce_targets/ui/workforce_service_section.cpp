// The work-order page's workforce section.
#include "src/modules/workforce_targets/ui/workforce_service_section.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/workforce_assignments_section.h"
#include "src/modules/workforce/ui/workforce_time_section.h"
#include "src/modules/workforce/ui/workforce_work_target_section.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/scope_record.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::workforce_targets {

using namespace kit::ui::widget_names;

namespace {

// Shows the technicians' assignments and time entries for one work order, as far as the reader's
// rights and two module decisions allow. The section's builder only settles the organization and
// the key; the widget's build watches scope, rights, module access and the worker card, and so
// rebuilds when one of them changes. It leaves at the first check that fails, showing nothing, a
// progress bar or a message. What passes goes either to the target section for the whole order or
// to two lists narrowed to the reader's own worker.
kit::ui::WidgetPtr message(kit::ui::BuildContext& context, const char* key, const char* textKey) {
  return keyed<kit::ui::Text>(Key(key),
                              std::string(workforce::WorkforceOperationsStrings::of(context).text(textKey)));
}

}  // namespace

// Each check makes the next one valid: requireValue is called only after the branches that return
// when there is no value. Keep that order when adding a check.
kit::ui::WidgetPtr ServiceWorkforceSection::build(kit::ui::BuildContext& context,
                                                  kit::ui::WidgetRef& ref) const {
  const ScopeRecord scope = watchScopeRecord(ref);
  if (!scopeRecordHolds(scope, organizationId)) return kit::ui::SizedBox::shrink();
  const bool view = ref.watch(currentPersonCanPerformProvider(workforce::kViewCapability));
  const bool selfService = ref.watch(currentPersonCanPerformProvider(workforce::kSelfServiceCapability));
  if (!view && !selfService) return kit::ui::SizedBox::shrink();

  const auto& workforceAccess = ref.watch(currentModuleAccessProvider(workforce::techniciansModuleKey()));
  // Only a first load shows the bar. While a decision is being reloaded and the earlier value is
  // still held, the section stays in place instead of flickering.
  if (workforceAccess.isLoading() && !workforceAccess.hasValue())
    return keyed<material::LinearProgressIndicator>(Key("service-workforce-loading"));
  // An error counts even when an earlier value is still held, so an old decision is not used after
  // a failed reload.
  if (workforceAccess.hasError() || !workforceAccess.hasValue())
    return message(context, "service-workforce-unavailable", "unavailable");
  if (!workforceAccess.requireValue().isAllowed()) return kit::ui::SizedBox::shrink();

  // Built from the order's own id and not from a search reply, so there is no label and accessible
  // is set directly.
  const workforce::WorkTargetRef target{.organizationId = organizationId,
                                        .ns = "machine_service_work_orders",
                                        .subjectId = workOrderId.value(),
                                        .label = std::nullopt,
                                        .accessible = true};
  // Writes need both modules to allow them; a work-orders decision still loading offers none.
  const auto& ordersAccess =
      ref.watch(currentModuleAccessProvider(work_orders::machineServiceWorkOrdersModuleKey()));
  // hasValue stands before requireValue, so a pending or failed work-orders decision gives false.
  // With the workforce module writable and work orders read-only, for example, the section still
  // shows, but without writes.
  const bool writable = !workforceAccess.requireValue().readOnly() && ordersAccess.hasValue() &&
                        ordersAccess.requireValue().isAllowed() && !ordersAccess.requireValue().readOnly();

  // The view right wins when the reader holds both, and the worker card is then not asked for.
  if (view) return make<workforce::WorkforceWorkTargetSection>(scope, target, writable);

  const auto& card = ref.watch(workforce::workforceSelfCardProvider(scope));
  if (card.isLoading() && !card.hasValue())
    return keyed<material::LinearProgressIndicator>(Key("service-workforce-loading"));
  if (card.hasError() || !card.hasValue()) return message(context, "service-workforce-failed", "loadFailed");
  // The card is an optional inside the async value: a loaded but empty one means that the reader
  // has no worker here, which is not a failure.
  if (!card.requireValue()) return kit::ui::SizedBox::shrink();
  const workforce::WorkerId workerId = card.requireValue()->worker.workerId;
  // The key holds whatever must restart the two lists. With scope epoch 4 and snapshot epoch 2 it
  // begins "service-workforce|4|2|"; if the module turns read-only, the ending changes from
  // "writable" to "read-only", and both lists start with new state rather than keep a form opened
  // for writing.
  const std::string base = "service-workforce|" + std::to_string(scope.epoch) + "|" +
                           std::to_string(scope.snapshot.epoch) + "|" + workOrderId.value() + "|" +
                           workerId.value() + "|" + (writable ? "writable" : "read-only");
  // The worker id is what limits both lists to the reader's own entries; the target limits them to
  // this order.
  const workforce::WorkforceSectionInputs inputs{
      .scope = scope, .workerId = workerId, .target = target, .allowSelfService = true, .writable = writable};
  // The minimum main size keeps the column as high as its lists, and stretch gives them the full
  // width.
  return keyed<kit::ui::Column>(
      Key("service-workforce-own"),
      kit::ui::WidgetList{keyed<workforce::WorkforceAssignmentsSection>(Key(base + "|assignments"), inputs),
                          keyed<workforce::WorkforceTimeSection>(Key(base + "|time"), inputs)},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

// No rights are checked here, since the builder does not watch anything; the widget it returns
// does that. The module key is the same one whose access the widget watches.
work_orders::WorkOrderDetailsSection workforceServiceSection() {
  return work_orders::WorkOrderDetailsSection{
      .key = "service_workforce",
      .requiredModuleKey = workforce::techniciansModuleKey(),
      .builder = [](kit::ui::BuildContext&, const WorkOrderId& workOrderId,
                    const ScopeRecord& scope) -> kit::ui::WidgetPtr {
        // Without an organization there is nothing to show.
        const OrganizationId* organizationId = scope.organization();
        if (!organizationId) return kit::ui::SizedBox::shrink();
        // A new scope or another order starts the section afresh.
        return keyed<ServiceWorkforceSection>(
            Key("service-workforce|" + std::to_string(scope.epoch) + "|" +
                std::to_string(scope.snapshot.epoch) + "|" + workOrderId.value()),
            *organizationId, workOrderId);
      }};
}

}  // namespace talvaris::workforce_targets
