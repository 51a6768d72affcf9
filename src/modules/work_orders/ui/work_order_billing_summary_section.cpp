// The cost summary section.
#include "src/modules/work_orders/ui/work_order_billing_summary_section.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/intl/date_format.h"
#include "kit/intl/number_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/devices/data/device_repository_provider.h"
#include "src/modules/inventory/data/part_repository.h"
#include "src/modules/work_orders/data/work_order_part_usage_repository.h"
#include "src/modules/work_orders/data/work_order_repository_providers.h"
#include "src/modules/work_orders/logic/work_order_billing_summary.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/logic/work_order_refusal.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/async_section_body.h"

namespace talvaris::work_orders {

namespace {

using namespace kit::ui::widget_names;

// Loads and shows the cost summary of one work order. The state object takes a ticket from a
// request clock for each load, gathers the repositories, and runs a coroutine that ends in either
// data or failure. A currency check, built on the ticket and the organization context captured at
// the start, is run first and also handed to the loader, so a result for an old order or context
// is dropped. build then shows progress, a failure with retry, or the rows made by summary. The
// phase and the data change together: ready means that data is held.
WidgetPtr billingColumn(WidgetList children) {
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

// The fixed width of 260 lets the surrounding Wrap line the blocks up in columns. With its spacing
// of 32, two blocks need 260 + 32 + 260 = 552 and all four need 1136; in less room they flow onto
// further lines.
WidgetPtr billingInfo(kit::ui::BuildContext& context, std::string_view label, std::string value) {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle muted = theme.textTheme.labelMedium;
  muted.color = theme.colorScheme.onSurfaceVariant;
  return make<kit::ui::SizedBox>(
      260, -1,
      billingColumn({make<kit::ui::Text>(std::string(label), kit::ui::TextOptions{.style = muted}),
                     kit::ui::SizedBox::ofHeight(2), make<kit::ui::Text>(std::move(value))}));
}

// Label and amount are built once and captured by value, because the layout callback runs later,
// when the width is known, and may run again when it changes. The secondary line is left out when
// it is absent, and emphasis makes both label and amount bold.
WidgetPtr costRow(kit::ui::BuildContext& context, std::string label, std::optional<std::string> secondary,
                  std::string amount, bool emphasised) {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle main = theme.textTheme.bodyMedium;
  if (emphasised) main.fontWeight = 700;
  kit::ui::TextStyle small = theme.textTheme.bodySmall;
  small.color = theme.colorScheme.onSurfaceVariant;
  WidgetList labelParts{make<kit::ui::Text>(label, kit::ui::TextOptions{.style = main})};
  if (secondary) labelParts.push_back(make<kit::ui::Text>(*secondary, kit::ui::TextOptions{.style = small}));
  WidgetPtr labelBlock = billingColumn(std::move(labelParts));
  WidgetPtr amountText =
      make<kit::ui::Text>(amount, kit::ui::TextOptions{.style = main, .align = kit::ui::TextAlign::end});
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::symmetric(0, 4),
      make<kit::ui::LayoutBuilder>(
          [labelBlock, amountText](kit::ui::BuildContext&, const kit::ui::BoxConstraints& c) -> WidgetPtr {
            // From 420 upwards the amount stands beside the label, which takes the remaining
            // width. At 419 the amount moves below it, still aligned right, so that a long label
            // is not squeezed.
            if (c.maxWidth >= 420) {
              return make<kit::ui::Row>(
                  WidgetList{make<kit::ui::Expanded>(labelBlock), kit::ui::SizedBox::ofWidth(16), amountText},
                  kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
            }
            return billingColumn(
                {labelBlock, make<kit::ui::Align>(amountText, kit::ui::Alignment::centerRight())});
          }));
}

// Owns the load cycle of the section. Each start takes a new ticket, and only the run holding the
// current ticket may write phase_ and data_.
class WorkOrderBillingSummarySectionState final
    : public kit::ui::ConsumerState<WorkOrderBillingSummarySection> {
 public:
  void initState() override { startLoad(); }

  // Reloads when the order's id or update time, or the organization context, differs. An order
  // that is replaced with the same id and updatedAt keeps the loaded figures, while its title and
  // completion date are still taken from the new widget at the next build.
  void didUpdateWidget(const WorkOrderBillingSummarySection& old) override {
    const WorkOrder& now = widget().workOrder;
    if (old.workOrder.id != now.id || old.workOrder.updatedAt != now.updatedAt ||
        !(old.contextFingerprint == widget().contextFingerprint)) {
      startLoad();
    }
  }

  // Makes outstanding tickets stale, so a load that finishes later does not touch the disposed
  // state.
  void dispose() override { loads_.invalidate(); }

  // Throws a refusal when the load should no longer go on; returning normally means it may. It
  // compares the context captured at the start with the present one and with the fingerprint the
  // widget was given.
  void requireCurrent(const ActiveOrganizationContextSnapshot& snapshot,
                      const kit::RequestClock<>::Ticket& load) {
    // Must come first: the lines below use ref() and widget(), which need a mounted state. That is
    // also why the mounted field can be set to true outright.
    if (!mounted()) throw workOrderRefusal(WorkOrderRefusal::billingContextChanged);
    // Read rather than watched, since this runs in the middle of a load and not during a build.
    // Keys that have not loaded count as an empty set.
    const kit::AsyncValue<std::set<std::string>>& keys =
        ref().read(currentOrganizationMemberCapabilityKeysProvider);
    requireWorkOrderBillingCurrent(WorkOrderBillingCurrency{
        .mounted = true,
        .newestLoad = loads_.isLatest(load),
        .snapshot = snapshot,
        .current = ref().read(activeOrganizationContextSnapshotProvider),
        .bound = widget().contextFingerprint,
        .capabilityKeys = keys.valueOrNull() ? *keys.valueOrNull() : std::set<std::string>{}});
  }

  // Shared by the first load, a changed widget and the retry button. It does not call setState
  // itself, so a caller outside the normal build flow has to ask for a rebuild, as the retry
  // handler does. Earlier data stays in data_ but is not drawn while the phase is loading.
  void startLoad() {
    // Taking the ticket before anything else makes this load the newest one, so an older run still
    // waiting fails its ticket test when it resumes.
    const kit::RequestClock<>::Ticket load = loads_.begin();
    phase_ = kit::LoadPhase::loading;
    // Captured once, so the whole run is tied to the context that was active when it began, even
    // if the user switches organization meanwhile.
    const ActiveOrganizationContextSnapshot snapshot = ref().read(activeOrganizationContextSnapshotProvider);
    auto client = ref().read(backendClientProvider);
    WorkOrderBillingReads reads{ref().read(workOrderCustomerRepositoryProvider),
                                ref().read(workOrderDeviceRepositoryProvider),
                                ref().read(workOrderReportRepositoryProvider),
                                std::make_shared<const WorkOrderPartUsageRepository>(client),
                                std::make_shared<const inventory::PartRepository>(client)};
    kit::spawn(run(std::move(reads), snapshot, load));
  }

  // Parameters are taken by value because the coroutine outlives the call that started it. Every
  // exception ends as missing data, so the caller sees a failed phase and not an error.
  kit::Future<void> run(WorkOrderBillingReads reads, ActiveOrganizationContextSnapshot snapshot,
                        kit::RequestClock<>::Ticket load) {
    // Keeps the state object alive while the coroutine is suspended.
    auto self = retain();
    std::weak_ptr<kit::ui::StateBase> weak = self;
    // Holds a weak pointer, so a copy of this check kept elsewhere does not extend the life of the
    // state. A state that is gone counts as a changed context.
    auto check = [weak, snapshot, load] {
      auto state = std::static_pointer_cast<WorkOrderBillingSummarySectionState>(weak.lock());
      if (!state) throw workOrderRefusal(WorkOrderRefusal::billingContextChanged);
      state->requireCurrent(snapshot, load);
    };
    std::optional<WorkOrderBillingSummaryData> data;
    try {
      // Runs before the reads begin, so a load that is already out of date sends no requests.
      check();
      kit::Future<WorkOrderBillingSummaryData> load = loadWorkOrderBillingSummary(
          std::move(reads), widget().workOrder, snapshot.fingerprint->organizationId, check);
      data = co_await load;
    } catch (...) {
      // A refusal from the check and a failed read are treated alike: no partial figures are kept.
      data.reset();
    }
    // The situation may have changed during the wait. If load 1 returns after load 2 has started,
    // load 1 stops here and leaves the loading phase for load 2 to finish.
    if (!mounted() || !loads_.isCurrent(load)) co_return;
    setState([this, &data] {
      // data_ has to be assigned first, because the phase on the next line is derived from it.
      data_ = std::move(data);
      phase_ = data_ ? kit::LoadPhase::ready : kit::LoadPhase::failure;
    });
  }

  // Called only in the ready phase. Figures come from the loaded data, while title, id and
  // completion date come from the widget's order. A missing figure is shown as the "no data" text
  // and not as zero, so an unknown cost cannot be mistaken for a free one.
  WidgetPtr summary(kit::ui::BuildContext& context, const WorkOrderBillingSummaryData& data) {
    const WorkOrdersTexts s = WorkOrdersTexts::of(context);
    const std::string language = s.languageCode();
    const std::string noData(s.text("woBillingNoData"));
    const WorkOrder& order = widget().workOrder;
    const material::ThemeData& theme = material::Theme::of(context);
    const kit::Currency pln = kit::Currency::of("PLN");
    // The currency is fixed to PLN for every amount; the language affects only how it is written.
    auto money = [&](const kit::Decimal& amount) {
      return kit::intl::formatAmount(amount, pln, language, kBillingAmountShown);
    };
    WidgetList rows;
    rows.push_back(make<kit::ui::Wrap>(
        WidgetList{
            billingInfo(context, s.text("woBillingCustomer"), data.customerName),
            billingInfo(context, s.text("woBillingDevice"), data.deviceLabel.value_or(noData)),
            billingInfo(context, s.text("woBillingWorkOrder"), order.title + " (" + order.id.value() + ")"),
            billingInfo(
                context, s.text("woBillingCompletion"),
                order.finishedAt ? kit::intl::formatDateTime(*order.finishedAt, "yMd", language) : noData)},
        kit::ui::WrapOptions{.spacing = 32, .runSpacing = 12}));
    rows.push_back(make<material::Divider>(false, 24.0));
    // The report is optional. Without it the labour, manual materials and additional rows show "no
    // data", and the labour label leaves out the minutes.
    const auto& report = data.report;
    std::string labour(s.text("woBillingLabor"));
    if (report) labour += " (" + workOrderBillingMinutes(language, report->laborMinutes) + ")";
    rows.push_back(costRow(context, labour, std::nullopt, report ? money(report->laborCost) : noData, false));
    rows.push_back(kit::ui::SizedBox::ofHeight(8));
    rows.push_back(make<kit::ui::Text>(std::string(s.text("woBillingParts")),
                                       kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
    // The heading above stays in place, so an order without parts gets an explicit line under it.
    if (data.usages.empty()) {
      rows.push_back(make<kit::ui::Text>(std::string(s.text("woBillingNoParts"))));
    }
    for (const WorkOrderPartUsage& usage : data.usages) {
      const auto found = data.partsById.find(usage.partId);
      // The part may be absent from the map or present with an empty entry. Both give the "no
      // data" name, and the row keeps its quantity and cost, which come from the usage itself.
      const std::string name = found != data.partsById.end() && found->second ? found->second->name : noData;
      rows.push_back(costRow(context, name + " × " + kit::intl::formatInteger(usage.quantity, language),
                             fillPlaceholder(s.text("woBillingPerPiece"), "cost", money(usage.unitCost)),
                             money(usage.lineCost()), false));
    }
    rows.push_back(kit::ui::SizedBox::ofHeight(8));
    rows.push_back(costRow(context, std::string(s.text("woBillingManualMaterials")), std::nullopt,
                           report ? money(report->manualMaterialCost) : noData, false));
    rows.push_back(costRow(context, std::string(s.text("woBillingAdditional")), std::nullopt,
                           report ? money(report->additionalCost) : noData, false));
    rows.push_back(make<material::Divider>(false, 24.0));
    // The total is optional as well; when it cannot be given, the emphasised row shows "no data"
    // instead of a partial sum.
    const std::optional<kit::Decimal> total = data.totalRepairCost();
    rows.push_back(costRow(context, std::string(s.text("woBillingTotal")), std::nullopt,
                           total ? money(*total) : noData, true));
    rows.push_back(kit::ui::SizedBox::ofHeight(12));
    kit::ui::TextStyle note = theme.textTheme.bodySmall;
    note.color = theme.colorScheme.onSurfaceVariant;
    rows.push_back(make<kit::ui::Container>(
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(12),
            .decoration = kit::ui::BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest,
                                                 .borderRadius = kit::ui::BorderRadius::circular(8)}},
        make<kit::ui::Text>(std::string(s.text("woBillingExportUnavailable")),
                            kit::ui::TextOptions{.style = note})));
    return billingColumn(std::move(rows));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkOrdersTexts s = WorkOrdersTexts::of(context);
    // data_ is dereferenced only in the ready phase, which is set solely when data is held; in the
    // other phases the content is null.
    WidgetPtr body = make<shared::controls::AsyncSectionBody>(shared::controls::AsyncSectionBodyOptions{
        .phase = phase_,
        .failure = std::string(s.text("woBillingLoadFailed")),
        .content = phase_ == kit::LoadPhase::ready ? summary(context, *data_) : nullptr,
        .retry = {.label = std::string(s.text("woBillingRetry")),
                  .onPressed =
                      [this] {
                        // startLoad puts the phase back to loading, and the setState after it
                        // makes that visible at once.
                        startLoad();
                        setState();
                      },
                  .semanticsIdentifier = "work-order-billing-retry",
                  .icon = "refresh"}});
    return make<shared::controls::AppSection>(
        shared::controls::AppSectionOptions{.title = std::string(s.text("woBillingTitle")),
                                            .icon = "receipt_long"},
        std::move(body));
  }

  kit::RequestClock<> loads_;
  kit::LoadPhase phase_ = kit::LoadPhase::loading;
  std::optional<WorkOrderBillingSummaryData> data_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkOrderBillingSummarySection::createState() const {
  return std::make_unique<WorkOrderBillingSummarySectionState>();
}

}  // namespace talvaris::work_orders
