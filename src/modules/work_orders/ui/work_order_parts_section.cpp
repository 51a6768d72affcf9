// The parts used section.
#include "src/modules/work_orders/ui/work_order_parts_section.h"

#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/l10n/b5_formats.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/shared/controls/app_scrollable_table.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/async_section_body.h"

namespace talvaris::work_orders {

namespace {

using namespace kit::ui::widget_names;

// Shows the parts used on one work order as a table with a total, fed by a usage list that can
// cover other orders too. The section's build watches the usage controller, picks out the entries
// of its own order once the list is ready, and has partsHistory turn them into rows. The result
// goes into a shared body widget together with the load phase, the failure text and a retry action
// that asks the controller to refresh. Rows and total are worked out anew in each build, so
// nothing is cached here.
WidgetPtr partsColumn(WidgetList children) {
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

// A missing name and one made only of spaces both show as a dash, so the cell is never blank.
std::string partCellName(const WorkOrderPartUsage& usage) {
  if (!usage.partName) return "-";
  const std::string_view name = kit::text::trim(*usage.partName);
  return name.empty() ? std::string("-") : std::string(name);
}

WidgetPtr partsHistory(kit::ui::BuildContext& context, const std::vector<WorkOrderPartUsage>& usages) {
  const WorkOrdersTexts s = WorkOrdersTexts::of(context);
  const B5Formats formats = B5Formats::of(context);
  // With no usages a sentence replaces the table, its headers and the total.
  if (usages.empty()) {
    return kit::ui::keyed<kit::ui::Text>(kit::ui::Key("work-order-parts-empty"),
                                         std::string(s.text("noPartsUsed")));
  }
  std::vector<material::DataRow> rows;
  for (const WorkOrderPartUsage& usage : usages) {
    // The five cells follow the order of the columns declared below, so a change to one list needs
    // the same change in the other. The usage id in the key tells rows apart even when part,
    // quantity and cost are equal.
    rows.push_back(
        material::DataRow{.cells = {make<kit::ui::Text>(partCellName(usage)),
                                    make<kit::ui::Text>(std::to_string(usage.quantity)),
                                    make<kit::ui::Text>(formats.currency(usage.unitCost)),
                                    make<kit::ui::Text>(formats.currency(usage.lineCost())),
                                    make<kit::ui::Text>(usage.notes ? *usage.notes : std::string("-"))},
                          .key = kit::ui::Key("work-order-part-" + usage.id.value())});
  }
  const material::ThemeData& theme = material::Theme::of(context);
  // A copy, so the heavier weight does not reach the theme's own style.
  kit::ui::TextStyle bold = theme.textTheme.bodyMedium;
  bold.fontWeight = 700;
  const std::string total = formats.currency(workOrderPartUsageTotalCost(usages));
  // The minimum width of 680 holds the columns apart on a narrow page, where the scrollable
  // wrapper takes up the excess.
  return partsColumn(
      {make<shared::controls::AppScrollableTable>(make<kit::ui::ConstrainedBox>(
           kit::ui::BoxConstraints{.minWidth = 680},
           make<material::DataTable>(material::DataTableOptions{
               .columns = {{.label = std::string(s.text("stockHistoryPart"))},
                           {.label = std::string(s.text("stockMovementQuantity")), .numeric = true},
                           {.label = std::string(s.text("stockMovementUnitCost")), .numeric = true},
                           {.label = std::string(s.text("totalCost")), .numeric = true},
                           {.label = std::string(s.text("stockMovementNotes"))}},
               .rows = std::move(rows),
               .showCheckboxColumn = false,
               .semanticsIdentifier = "work-order-parts-table"}))),
       kit::ui::SizedBox::ofHeight(12),
       make<kit::ui::Align>(
           kit::ui::keyed<kit::ui::Text>(kit::ui::Key("work-order-parts-total"),
                                         fillPlaceholder(s.text("partsTotalCost"), "value", total),
                                         kit::ui::TextOptions{.style = bold}),
           kit::ui::Alignment::centerRight())});
}

}  // namespace

WidgetPtr WorkOrderPartsSection::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const WorkOrderPartUsageHistoryState& state = ref.watch(workOrderPartUsageControllerProvider);
  const WorkOrdersTexts s = WorkOrdersTexts::of(context);
  WidgetPtr content;
  // Until the phase is ready, content stays null and the body widget has only the phase and the
  // texts to go by.
  if (state.phase == kit::LoadPhase::ready) {
    std::vector<WorkOrderPartUsage> mine;
    for (const WorkOrderPartUsage& usage : state.items()) {
      // Usages for w-1, w-2 and w-1 give the w-1 page two rows, in list order, and a total over
      // those two.
      if (usage.workOrderId == workOrderId) mine.push_back(usage);
    }
    content = partsHistory(context, mine);
  }
  // The retry handler can outlive the controller, so it holds a weak pointer and does nothing once
  // the controller is gone.
  std::weak_ptr<WorkOrderPartUsageController> weak =
      ref.read(workOrderPartUsageControllerProvider.notifier());
  WidgetPtr body = make<shared::controls::AsyncSectionBody>(
      shared::controls::AsyncSectionBodyOptions{.phase = state.phase,
                                                .failure = std::string(s.text("partsUsageHistoryCould")),
                                                .content = std::move(content),
                                                .retry = {.label = std::string(s.text("dashboardRetry")),
                                                          .onPressed =
                                                              [weak] {
                                                                if (auto c = weak.lock()) (void)c->refresh();
                                                              },
                                                          .semanticsIdentifier = "work-order-parts-retry"}});
  return make<shared::controls::AppSection>(
      shared::controls::AppSectionOptions{.title = std::string(s.text("partsUsed")), .icon = "build"},
      std::move(body));
}

}  // namespace talvaris::work_orders
