// The work-orders page and table.
#include "src/modules/work_orders/ui/work_orders_page.h"

#include "kit/async/helpers.h"
#include "kit/router/location.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"

#include "src/l10n/b5_formats.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/logic/work_order_service_request_read.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/modules/work_orders/ui/work_order_form_dialog.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::work_orders {

namespace {

using namespace kit::ui::widget_names;

// The column takes only the height of its children; at full height Center would have nothing to
// centre. The key tells the failure, loading and empty states apart.
WidgetPtr centredColumn(WidgetList children, const std::string& key) {
  return kit::ui::keyed<kit::ui::Center>(
      kit::ui::Key(key),
      make<kit::ui::Column>(std::move(children),
                            kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::center,
                                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
}

// Reads the context without watching it, because it is wanted at the moment of a tap. With no
// active context the pointer is null, and callers must be ready for an empty result.
std::optional<ActiveOrganizationContextFingerprint> currentFingerprint(kit::ui::WidgetRef& ref) {
  const std::optional<PlatformContext>& now = ref.read(activeOrganizationPlatformContextProvider);
  return ActiveOrganizationContextFingerprint::tryFrom(now ? &*now : nullptr);
}

// Shows the list state as one of four views, tested in this order: failure, loading, empty, table.
// The row actions go through the controller, and their outcome returns through the watched
// provider.
class WorkOrderTableState final : public kit::ui::ConsumerState<WorkOrderTable> {
  void openDetails(const WorkOrder& order) {
    ref().read(appPushLocationProvider)(workOrderDetailsLocation(order.id));
  }

  void edit(const WorkOrder& order, std::optional<ServiceRequest> request) {
    const std::optional<ActiveOrganizationContextFingerprint> fingerprint = currentFingerprint(ref());
    // The dialog is bound to the organization context of the tap, so without one it does not open.
    if (!fingerprint) return;
    // The callbacks below share ownership of the controller and use neither `ref()` nor this
    // state, so they still work if the table goes away while the dialog is open.
    std::shared_ptr<WorkOrderController> controller = ref().read(workOrderControllerProvider.notifier());
    kit::spawn(showWorkOrderFormDialog(
        context(), *fingerprint,
        WorkOrderFormDialogOptions{
            .workOrder = order,
            .request = std::move(request),
            .onSave =
                [controller](WorkOrder edited) { return controller->updateWorkOrder(std::move(edited)); },
            .customerName = [controller](const CustomerId& id) { return controller->customerName(id); },
            .deviceDescription =
                [controller](const DeviceId& id) { return controller->deviceDescription(id); }}));
  }

  // Asks, cancels, and reports only a failure. The order is taken by value because the coroutine
  // is suspended while the dialog is open, and a reference could by then point at a row that a
  // reload has replaced.
  kit::Future<void> cancel(WorkOrder order) {
    // Keeps this state object alive across the suspensions. It does not keep the widget on screen,
    // hence the mounted() checks after each wait.
    auto self = retain();
    WorkOrdersTexts s = WorkOrdersTexts::of(context());
    shared::dialogs::AppConfirmDialogOptions options{
        .title = std::string(s.text("cancelWorkOrder")),
        .message = fillPlaceholder(s.text("cancelOrderPrompt"), "title", order.title),
        .confirmLabel = std::string(s.text("cancelWorkOrder")),
        .cancelLabel = std::string(s.text("commonDialogCancel"))};
    kit::Future<std::optional<bool>> asking =
        shared::dialogs::showAppConfirmDialog(context(), std::move(options));
    const std::optional<bool> answer = co_await std::move(asking);
    // Only an explicit yes goes on. A dialog closed without an answer gives an empty optional,
    // which also differs from true. mounted() comes first because `ref()` is used next.
    if (!mounted() || answer != true) co_return;
    std::shared_ptr<WorkOrderController> controller = ref().read(workOrderControllerProvider.notifier());
    // The exception is carried out of the handler as a pointer, which is the form the texts'
    // failure() takes to choose a message.
    std::exception_ptr failure;
    try {
      kit::Future<void> cancelling = controller->cancelWorkOrder(order.id);
      co_await std::move(cancelling);
    } catch (...) {
      failure = std::current_exception();
    }
    // Success ends silently here. The table may also have gone while the cancellation ran, and
    // then there is no context to show a message in.
    if (!failure || !mounted()) co_return;
    // The texts are looked up again instead of using `s`, which dates from before the dialog, so
    // the message is in the language of this moment.
    material::ScaffoldMessenger::of(context()).showSnackBar(
        {.content = std::string(WorkOrdersTexts::of(context()).failure(failure))});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // Both states are watched, since a row needs its order and the request linked to it; a change
    // in either rebuilds the table.
    const WorkOrderListState& list = ref().watch(workOrderControllerProvider);
    const WorkOrderServiceRequestsState& requests = ref().watch(workOrderServiceRequestReadProvider);
    std::shared_ptr<WorkOrderController> controller = ref().read(workOrderControllerProvider.notifier());
    WorkOrdersTexts s = WorkOrdersTexts::of(context);
    WorkOrdersTexts b4 = WorkOrdersTexts::ofScope(context);
    // Holds `s` by reference, so it may be used only during this build. The button handlers stored
    // in the widgets don't capture it.
    auto t = [&](std::string_view key) { return std::string(s.text(key)); };
    // Tested before the rows, so a failed load shows its message even if the state still holds
    // items. A refusal has its own text, and the retry is offered in both cases.
    if (list.loadFailed()) {
      return centredColumn(
          {kit::ui::keyed<kit::ui::Text>(
               "work-orders-load-failed",
               t(list.phase == kit::LoadPhase::denied ? "woListRefused" : "woListLoadFailed")),
           kit::ui::SizedBox::ofHeight(12),
           kit::ui::keyed<material::FilledButton>(
               "work-orders-retry", t("woListRetry"),
               material::ButtonOptions{
                   .onPressed = [controller] { kit::spawn(controller->loadWorkOrders()); }})},
          "work-orders-failure");
    }
    // The spinner appears only when there is nothing to show; a reload with rows present keeps the
    // table. Idle counts as loading, otherwise the "no orders" text would appear before the first
    // load had begun.
    if (list.items().empty() &&
        (list.phase == kit::LoadPhase::loading || list.phase == kit::LoadPhase::idle)) {
      return centredColumn({make<material::CircularProgressIndicator>()}, "work-orders-loading");
    }
    if (list.items().empty())
      return centredColumn({make<kit::ui::Text>(t("noServiceWorkOrders"))}, "work-orders-empty");
    const material::ThemeData& theme = material::Theme::of(context);
    std::vector<material::DataRow> rows;
    for (const WorkOrder& order : list.items()) {
      // A completed order gets no handler and no error colour on its cancel button, and the
      // tooltip says why. For other orders the handler holds its own copy, because `order` refers
      // into a list that a later state may replace.
      const bool completed = order.status == WorkOrderStatus::completed;
      material::IconButtonOptions cancelOptions{
          .tooltip = t(completed ? "completedWorkOrderCannotCancelled" : "cancelWorkOrder")};
      if (!completed) {
        cancelOptions.onPressed = [this, order] { kit::spawn(cancel(order)); };
        cancelOptions.color = theme.colorScheme.error;
      }
      // Finds the order's request among those loaded so far. It may be empty, and the edit dialog
      // is then opened without one; when the requests arrive, the rebuild gives the handler the
      // found one.
      std::optional<ServiceRequest> request = workOrderRequestFor(requests.items(), order.serviceRequestId);
      WidgetList actions{
          kit::ui::keyed<material::IconButton>(
              kit::ui::Key("work-order-edit-" + order.id.value()), "edit",
              material::IconButtonOptions{.onPressed = [this, order, request] { edit(order, request); },
                                          .tooltip = t("partsTableEdit")}),
          kit::ui::keyed<material::IconButton>(kit::ui::Key("work-order-cancel-" + order.id.value()),
                                               "cancel", std::move(cancelOptions))};
      // The cells follow the order of the six columns declared below, so a column has to be added
      // or moved in both places. Keys carry the order's id, which ties a row to its order and not
      // to its position.
      rows.push_back(material::DataRow{
          .cells = {make<kit::ui::Text>(order.title),
                    make<kit::ui::Text>(controller->customerName(order.customerId).value_or("-")),
                    make<kit::ui::Text>(controller->deviceDescription(order.deviceId).value_or("-")),
                    make<kit::ui::Text>(workOrderScheduleText(context, order.plannedStart, order.plannedEnd)),
                    make<kit::ui::Text>(t(workOrderStatusLabelKey(order.status))),
                    make<kit::ui::Row>(std::move(actions),
                                       kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min})},
          .onSelectChanged = [this, order](bool) { openDetails(order); },
          .key = kit::ui::Key("work-order-row-" + order.id.value())});
    }
    // Row selection serves as a tap that opens the details, whatever the flag says, so the
    // checkbox column is switched off.
    return make<kit::ui::SingleChildScrollView>(make<shared::controls::AppCard>(
        make<shared::controls::AppScrollableTable>(kit::ui::keyed<material::DataTable>(
            "work-order-table",
            material::DataTableOptions{.columns = {{.label = t("srFormTitle")},
                                                   {.label = t("srFormCustomer")},
                                                   {.label = t("customerAnalyticsDevice")},
                                                   {.label = t("dueDate")},
                                                   {.label = std::string(b4.text("status"))},
                                                   {.label = t("customerActions")}},
                                       .rows = std::move(rows),
                                       .showCheckboxColumn = false,
                                       .columnSpacing = 32})),
        kit::ui::EdgeInsets::all(8)));
  }
};

}  // namespace

// A range needs both ends: with a start but no end the result is "-", not half a range. Both sides
// carry date and time, so an order that runs past midnight stays unambiguous.
std::string workOrderScheduleText(kit::ui::BuildContext& context, const std::optional<kit::DateTime>& start,
                                  const std::optional<kit::DateTime>& end) {
  if (!start || !end) return "-";
  const B5Formats formats = B5Formats::of(context);
  return formats.dateTime(start) + "\u2013" + formats.dateTime(end);
}

std::unique_ptr<kit::ui::StateBase> WorkOrderTable::createState() const {
  return std::make_unique<WorkOrderTableState>();
}

WidgetPtr WorkOrdersPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  WorkOrdersTexts s = WorkOrdersTexts::of(context);
  // Only read, not watched: a change in the list rebuilds the table below and leaves the header
  // and the search field alone.
  std::shared_ptr<WorkOrderController> controller = ref.read(workOrderControllerProvider.notifier());
  kit::ProviderContainer* container = &ref.container();  // read on tap: unbound, it fails only then
  // The search field hands its text straight to the controller, and the table learns of the result
  // through the provider it watches. Expanded gives the table the height left under the fixed
  // parts, which bounds its scroll view.
  WidgetList column{
      make<shared::controls::PageHeader>(
          std::string(s.text("serviceWorkOrders")), std::string(s.text("goServiceRequests")),
          [container] { container->read(appNavigateToLocationProvider)("/service-requests"); }),
      kit::ui::SizedBox::ofHeight(8),
      make<kit::ui::Text>(std::string(s.text("workOrdersCurrentlyCreated"))),
      kit::ui::SizedBox::ofHeight(16),
      make<kit::ui::Align>(kit::ui::keyed<shared::controls::AppSearchField>(
                               "work-orders-search", std::string(s.text("searchWorkOrders")),
                               [controller](const std::string& text) { controller->search(text); }),
                           kit::ui::Alignment::centerLeft()),
      kit::ui::SizedBox::ofHeight(16),
      make<kit::ui::Expanded>(make<WorkOrderTable>())};
  // Stretch gives the children the full width of the page. The search field is wrapped in an Align
  // above so that it keeps its own width at the left.
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(24),
      make<kit::ui::Column>(
          std::move(column),
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
}

}  // namespace talvaris::work_orders
