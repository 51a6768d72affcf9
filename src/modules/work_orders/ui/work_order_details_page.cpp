// The work-order details page, its execution status and the hosted sections.
#include "src/modules/work_orders/ui/work_order_details_page.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/router/location.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/identity/session_state_providers.h"

#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/modules/work_orders/ui/work_order_form_dialog.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::work_orders {

namespace {

using namespace kit::ui::widget_names;

// Builds the page for one work order: access check, lookup, basic fields, status control and the
// sections that other modules supply. The page watches the order list and the organization
// context, and shows a spinner or an "unavailable" text until an accessible order is found. Status
// changes go through the controller, and failures appear in a snack bar. Supplied sections come by
// two ways: builders in a hosted-sections provider, called directly by the page, and contributions
// to a module slot, each shown according to the access decision for its module.
constexpr const char* kNoValue = "\u2014";

// Shared by the loading, unavailable and ready states, so the back button and title stay put
// between them. The title takes the spare width and is cut with an ellipsis, which leaves room for
// the actions; the body fills the remaining height, so a scrolling child has a bounded area.
WidgetPtr pageFrame(kit::ui::BuildContext& context, WidgetList actions, WidgetPtr body) {
  WorkOrdersTexts s = WorkOrdersTexts::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle big = theme.textTheme.headlineSmall;
  big.fontWeight = 700;
  WidgetList header{make<shared::controls::AppBackButton>(shared::controls::AppBackButtonOptions{
                        .fallbackLocation = "/machine-service-work-orders"}),
                    kit::ui::SizedBox::ofWidth(12),
                    make<kit::ui::Expanded>(make<kit::ui::Text>(
                        std::string(s.text("workOrderDetails")),
                        kit::ui::TextOptions{.style = big, .maxLines = 1, .ellipsis = true}))};
  for (WidgetPtr& action : actions) header.push_back(std::move(action));
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(24),
      make<kit::ui::Column>(
          WidgetList{make<kit::ui::Row>(std::move(header)), kit::ui::SizedBox::ofHeight(16),
                     make<kit::ui::Expanded>(std::move(body))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
}

// The key tells the loading and unavailable states apart, though both are a centred widget.
WidgetPtr centred(WidgetPtr child, const std::string& key) {
  return kit::ui::keyed<kit::ui::Center>(kit::ui::Key(key), std::move(child));
}

// Shows the status as plain text once the order is completed or cancelled, and as a dropdown while
// it is open. It keeps no status of its own: what it draws comes from the widget's order.
class ExecutionStatusState final : public kit::ui::ConsumerState<WorkOrderExecutionStatusSection> {
  // Runs detached from the dropdown callback, so it has to deal with its own errors. Success shows
  // no message.
  kit::Future<void> change(WorkOrderStatus status) {
    // Keeps this state alive until the update has finished, even if the page is left meanwhile.
    auto self = retain();
    // Fetched before the wait and held as a shared pointer, so the controller stays alive
    // throughout the update.
    std::shared_ptr<WorkOrderController> controller = ref().read(workOrderControllerProvider.notifier());
    std::exception_ptr failure;
    try {
      kit::Future<void> changing = controller->updateStatus(status, widget().workOrder.id);
      co_await std::move(changing);
    } catch (...) {
      // Stored so that it can be turned into text after the handler, once the mounted test has
      // passed.
      failure = std::current_exception();
    }
    // After the wait the section may have left the screen. Its context is then no longer usable
    // for finding a messenger, so the failure is not shown.
    if (!failure || !mounted()) co_return;
    material::ScaffoldMessenger::of(context()).showSnackBar(
        {.content = std::string(WorkOrdersTexts::of(context()).failure(failure))});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    WorkOrdersTexts s = WorkOrdersTexts::of(context);
    const WorkOrder& order = widget().workOrder;
    WidgetPtr body;
    // A completed or cancelled order gets no dropdown, so its status cannot be changed from this
    // section.
    if (order.status == WorkOrderStatus::completed) {
      body = make<kit::ui::Row>(
          WidgetList{make<kit::ui::Icon>("check_circle"), kit::ui::SizedBox::ofWidth(12),
                     make<kit::ui::Expanded>(kit::ui::keyed<kit::ui::Text>(
                         "work-order-status-completed", std::string(s.text("workOrderCompletedReport"))))});
    } else if (order.status == WorkOrderStatus::cancelled) {
      body = make<kit::ui::Row>(
          WidgetList{make<kit::ui::Icon>("cancel"), kit::ui::SizedBox::ofWidth(12),
                     make<kit::ui::Expanded>(kit::ui::keyed<kit::ui::Text>(
                         "work-order-status-cancelled",
                         fillPlaceholder(s.text("workOrderStatus"), "value",
                                         s.text(workOrderStatusLabelKey(order.status)))))});
    } else {
      std::vector<material::DropdownMenuItem<WorkOrderStatus>> items;
      // Only open statuses are offered, so completing or cancelling an order is not possible
      // through this list.
      for (WorkOrderStatus open : openWorkOrderStatuses()) {
        items.push_back({open, std::string(s.text(workOrderStatusLabelKey(open)))});
      }
      // Copied for the callback, which compares against the status that this dropdown was built
      // with.
      const WorkOrderStatus current = order.status;
      // The dropdown's key contains the current status. When the order arrives with another status
      // the key changes and the dropdown is created afresh with the new initial value; under a
      // fixed key it could go on showing the earlier selection.
      body = make<kit::ui::Row>(
          WidgetList{make<kit::ui::Icon>("pending_actions"), kit::ui::SizedBox::ofWidth(12),
                     make<kit::ui::Expanded>(kit::ui::keyed<shared::controls::AppDropdown<WorkOrderStatus>>(
                         kit::ui::Key("work-order-status-" + std::string(workOrderStatusLabelKey(current))),
                         shared::controls::AppDropdownOptions<WorkOrderStatus>{
                             .label = std::string(WorkOrdersTexts::ofScope(context).text("status")),
                             .items = std::move(items),
                             .initialValue = current,
                             .onChanged = [this, current](const WorkOrderStatus& chosen) {
                               // Picking the status already set sends no update.
                               if (chosen != current) kit::spawn(change(chosen));
                             }}))});
    }
    return kit::ui::keyed<shared::controls::AppSection>(
        "work-order-execution-status",
        shared::controls::AppSectionOptions{.title = std::string(s.text("executionStatus")),
                                            .icon = "engineering"},
        std::move(body));
  }
};

// An empty value is shown as a dash, so the row does not look broken. The page relies on this:
// absent notes or an unknown customer name are passed as "" and end up as the dash.
WidgetPtr tile(const WorkOrdersTexts& s, std::string_view key, const std::string& value) {
  return make<shared::controls::InfoRow>(std::string(s.text(key)),
                                         value.empty() ? std::string(kNoValue) : value);
}

}  // namespace

// The slot through which modules add sections to this page; the provider below reads the
// contributions registered under it.
const ModuleSlot<WorkOrderDetailsSection> workOrderDetailsSectionsSlot("work_order_details_sections");

// Watches the contributions, so a change in them rebuilds the sections that depend on this list.
const kit::Provider<std::vector<WorkOrderDetailsSection>> workOrderDetailsSectionsProvider =
    kit::Provider<std::vector<WorkOrderDetailsSection>>([](kit::Ref& ref) {
      return ref.watch(moduleSlotContributionsProvider)->valuesOf(workOrderDetailsSectionsSlot);
    }).named("workOrderDetailsSectionsProvider");

// The default value supplies no builders, and the page tests each one before calling it, so those
// sections are simply left out unless the provider is given another value.
const kit::Provider<WorkOrderDetailsHostedSections> workOrderDetailsHostedSectionsProvider =
    kit::Provider<WorkOrderDetailsHostedSections>([](kit::Ref&) {
      return WorkOrderDetailsHostedSections{};
    }).named("workOrderDetailsHostedSectionsProvider");

std::unique_ptr<kit::ui::StateBase> WorkOrderExecutionStatusSection::createState() const {
  return std::make_unique<ExecutionStatusState>();
}

// The id is encoded as a single path segment, so characters with a meaning in a path cannot change
// the route.
std::string workOrderDetailsLocation(const WorkOrderId& id) {
  return "/machine-service-work-orders/" + kit::router::encodePathSegment(id.value());
}

// Resolves access first and the order second, then assembles the page from top to bottom.
// Everything after the early return relies on both an order and a fingerprint being present.
WidgetPtr WorkOrderDetailsPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  // The order itself is fetched through the notifier below, which is read and not watched. This
  // watch is what rebuilds the page when the list changes.
  const WorkOrderListState& list = ref.watch(workOrderControllerProvider);
  std::shared_ptr<WorkOrderController> controller = ref.read(workOrderControllerProvider.notifier());
  const std::optional<PlatformContext>& now = ref.watch(activeOrganizationPlatformContextProvider);
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(now ? &*now : nullptr);
  // Capability keys are looked up for the member role only; other roles are judged with an empty
  // set. A member whose keys have not loaded also has an empty set for now, and the watch rebuilds
  // the page when they arrive.
  std::set<std::string> keys;
  if (fingerprint && fingerprint->membershipRole == MembershipRole::member) {
    const kit::AsyncValue<std::set<std::string>>& watched =
        ref.watch(currentOrganizationMemberCapabilityKeysProvider);
    if (const std::set<std::string>* value = watched.valueOrNull()) keys = *value;
  }
  WorkOrdersTexts s = WorkOrdersTexts::of(context);
  const bool allowed =
      fingerprint && canUseOrganizationWorkspaceModuleScreen(machineServiceWorkOrdersModuleKey(),
                                                             fingerprint->membershipRole, keys);
  // A refused user, a missing id and an order not in the list all give an empty result, so they
  // reach the same "unavailable" text and the page does not reveal which it was.
  const std::optional<WorkOrder> found =
      allowed && workOrderId ? controller->workOrderById(*workOrderId) : std::nullopt;
  if (!found) {
    // The spinner needs access as well: a refused user sees the "unavailable" text even while the
    // list is loading.
    const bool loading = allowed && list.phase == kit::LoadPhase::loading;
    return pageFrame(context, {},
                     loading
                         ? centred(make<material::CircularProgressIndicator>(), "work-order-details-loading")
                         : centred(make<kit::ui::Text>(std::string(s.text("workOrderUnavailableLabel"))),
                                   "work-order-details-unavailable"));
  }
  const WorkOrder order = *found;
  WidgetList actions;
  if (ref.watch(workOrdersCanManageProvider)) {
    // An order was found, so access was allowed, which in turn requires a fingerprint; the
    // dereference rests on that chain. The copy gives the dialog the context in which the page was
    // drawn, not whichever is active when the button is pressed.
    const ActiveOrganizationContextFingerprint opened = *fingerprint;
    kit::ui::BuildContext* ctx = &context;
    actions.push_back(kit::ui::keyed<material::IconButton>(
        "work-order-details-edit", "edit",
        material::IconButtonOptions{.onPressed =
                                        [ctx, opened, order, controller] {
                                          kit::spawn(showWorkOrderFormDialog(
                                              *ctx, opened,
                                              WorkOrderFormDialogOptions{
                                                  .workOrder = order,
                                                  .onSave = [controller](WorkOrder edited) {
                                                    return controller->updateWorkOrder(std::move(edited));
                                                  }}));
                                        },
                                    .tooltip = std::string(s.text("woFormEdit"))}));
  }
  const WorkOrderDetailsHostedSections& hosted = ref.watch(workOrderDetailsHostedSectionsProvider);
  auto gap = [] { return kit::ui::SizedBox::ofHeight(16); };
  WidgetList fields{tile(s, "title", order.title),
                    tile(s, "description", order.description),
                    tile(s, "customer", controller->customerName(order.customerId).value_or("")),
                    tile(s, "device", controller->deviceDescription(order.deviceId).value_or("")),
                    tile(s, "status", std::string(s.text(workOrderStatusLabelKey(order.status)))),
                    tile(s, "priority", std::string(s.text(workOrderPriorityLabelKey(order.priority)))),
                    tile(s, "notes", order.notes.value_or(""))};
  WidgetList children{
      kit::ui::keyed<shared::controls::AppCard>(
          "work-order-details-fields",
          make<kit::ui::Column>(
              std::move(fields),
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch})),
      gap(), make<WorkOrderExecutionStatusSection>(order)};
  // Adds the gap together with the section, so a builder that returns null leaves no double space
  // behind.
  auto place = [&](WidgetPtr section) {
    if (!section) return;
    children.push_back(gap());
    children.push_back(std::move(section));
  };
  if (hosted.partsUsed) place(hosted.partsUsed(context, order));
  if (hosted.completionReport) place(hosted.completionReport(context, order));
  // Placed between the completion report and the billing summary. The order of these calls is the
  // order on the screen.
  place(make<WorkOrderDetailsSections>(order.id));
  // Costs are shown for completed orders only. The builder also gets the fingerprint, so the
  // section can be tied to the organization it was opened in.
  if (order.status == WorkOrderStatus::completed && hosted.billingSummary) {
    place(hosted.billingSummary(context, order, *fingerprint));
  }
  return pageFrame(
      context, std::move(actions),
      kit::ui::keyed<kit::ui::SingleChildScrollView>(
          "work-order-details-ready",
          make<kit::ui::Column>(
              std::move(children),
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch})));
}

// Judges each contributed section on its own: one whose access check is loading or has failed does
// not hold back the others. Without an organization context nothing is shown.
WidgetPtr WorkOrderDetailsSections::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  if (!snapshot.fingerprint) return kit::ui::SizedBox::shrink();
  const std::vector<WorkOrderDetailsSection>& sections = ref.watch(workOrderDetailsSectionsProvider);
  // Section keys become part of widget keys below, so they must be unique. With two sections keyed
  // "a" the second insert returns false and the build throws, before any section has been built.
  std::set<std::string> seen;
  for (const WorkOrderDetailsSection& section : sections) {
    if (!seen.insert(section.key).second) throw kit::StateError("Duplicate service contribution");
  }
  // Handed to every builder, so the sections work with the same session epoch and organization
  // snapshot that this build saw.
  const ScopeRecord scope{.epoch = epoch, .snapshot = snapshot};
  kit::ProviderContainer* container = &ref.container();
  WidgetList shown;
  for (const WorkOrderDetailsSection& section : sections) {
    const kit::AsyncValue<ModuleAccessDecision>& access =
        ref.watch(currentModuleAccessProvider(section.requiredModuleKey));
    // Loading is tested first, then error, then the decision. A decision that does not allow
    // access adds nothing, not even a message.
    if (access.isLoading()) {
      shown.push_back(kit::ui::keyed<material::LinearProgressIndicator>(
          kit::ui::Key("work-order-section-loading-" + section.key)));
    } else if (access.hasError()) {
      const ModuleKey module = section.requiredModuleKey;
      shown.push_back(
          kit::ui::keyed<material::TextButton>(kit::ui::Key("work-order-section-retry-" + section.key),
                                               std::string(WorkOrdersTexts::of(context).text("retry")),
                                               material::ButtonOptions{.onPressed = [container, module] {
                                                 container->invalidate(currentModuleAccessProvider(module));
                                               }}));
    } else if (const ModuleAccessDecision* decision = access.valueOrNull();
               decision && decision->isAllowed()) {
      // A missing builder and a builder that returns null are both accepted and leave no space in
      // the column.
      WidgetPtr built = section.builder ? section.builder(context, workOrderId, scope) : nullptr;
      if (built) shown.push_back(std::move(built));
    }
  }
  // Returns an empty box, so no keyed column is created when no section has anything to show.
  if (shown.empty()) return kit::ui::SizedBox::shrink();
  WidgetList spaced = kit::ui::withVerticalGaps(std::move(shown), 16);
  // Identifies the context the sections belong to. Epochs 2 and 5 with organization o1 give
  // "2|5|o1|" followed by the role's wire name. A new sign-in epoch, organization or role changes
  // the key, so the column is replaced and the sections under it do not carry their state into the
  // new context. The separators keep epochs 1 and 23 distinct from 12 and 3.
  const std::string scopeKey = std::to_string(epoch) + "|" + std::to_string(snapshot.epoch) + "|" +
                               snapshot.fingerprint->organizationId.value() + "|" +
                               std::string(membershipRoleWire(snapshot.fingerprint->membershipRole));
  return kit::ui::keyed<kit::ui::Column>(
      kit::ui::Key("work-order-sections-" + scopeKey), std::move(spaced),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

}  // namespace talvaris::work_orders
