// The stock movement history tab.
#include "src/modules/inventory/ui/stock_movements_page.h"

#include <map>

#include "kit/async/helpers.h"
#include "kit/intl/date_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/logic/stock_movement_controller.h"
#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/texts/inventory_strings.h"
#include "src/modules/inventory/ui/inventory_table.h"
#include "src/modules/inventory/ui/part_form.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;

// Shows the stock movements as a table under a title and a help text. The page lays out the frame,
// and the table widget watches the movement, part and supplier controllers and rebuilds when one
// of them changes. A build first settles the failure and empty cases, then joins the part and
// supplier names to the movements by id. The lookup maps and the rows go into the cell callback,
// which makes one row at a time.
WidgetPtr StockMovementsTable::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const InventoryTexts strings = InventoryTexts::of(context);
  auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
  // The two watches after this one discard their value but are needed: the names below are read
  // through the notifiers, and without the watches the table would keep showing "-" when parts or
  // suppliers arrive after the movements.
  const kit::ListLoad<StockMovement> state = ref.watch(stockMovementControllerProvider);
  (void)ref.watch(inventoryControllerProvider);
  (void)ref.watch(supplierControllerProvider);
  auto movements = ref.read(stockMovementControllerProvider.notifier());
  // Checked before the empty case, so a failed load is not shown as an empty history. The retry
  // captures the notifier, not the context, and starts the load without waiting for it.
  if (state.loadFailed()) {
    return inventoryLoadFailure(
        context, state.phase, InventoryStrings::of(context).movementsLoadFailure(),
        [movements] { kit::spawn(movements->loadMovements()); }, "stock-movements-load-failure");
  }
  if (state.items().empty()) return make<InventoryListNotice>(text("stockHistoryEmpty"));
  // Built once per build, so that a row finds its part by a map lookup instead of a search through
  // all parts.
  std::map<PartId, std::string> partNames;
  for (const Part& part : ref.read(inventoryControllerProvider.notifier())->allParts())
    partNames[part.id] = part.name;
  std::map<std::string, std::string> supplierNames;
  for (const Supplier& supplier : ref.read(supplierControllerProvider.notifier())->allSuppliers()) {
    // Keyed by the id's plain value, the key type of the map that resolveStockMovementSupplierName
    // is given below.
    supplierNames[supplier.id.value()] = supplier.name;
  }
  const std::string language = strings.languageCode();
  // Date and time patterns are fetched separately for the language and joined by a space. "Hm"
  // asks for hours on the 24-hour clock, whatever the language.
  const std::string datePattern =
      kit::intl::bestPattern("yMd", language) + " " + kit::intl::bestPattern("Hm", language);
  auto rows = state.rows;
  // The cell callback outlives this build, so it must own its data. Shared pointers to const maps
  // keep its copies cheap and stop a row from changing the names.
  auto names = std::make_shared<const std::map<PartId, std::string>>(std::move(partNames));
  auto suppliers = std::make_shared<const std::map<std::string, std::string>>(std::move(supplierNames));
  // Columns and cells are matched by position: a column added here needs a cell at the same place
  // in the list below. The eight widths add up to 1180, the minimum width given at the end, so a
  // changed width calls for a new sum.
  return make<InventoryTable>(InventoryTableOptions{
      .columns = {{text("stockHistoryDate"), 150},
                  {text("stockHistoryPart"), 220},
                  {text("stockHistoryType"), 150},
                  {text("stockHistoryChange"), 120, true},
                  {text("stockMovementUnitCost"), 130, true},
                  {text("partsTableSupplier"), 170},
                  {text("stockMovementDocument"), 120},
                  {text("stockMovementNotes"), 120}},
      .rowCount = static_cast<int>(rows->size()),
      .cells =
          [rows, names, suppliers, language, datePattern, strings](kit::ui::BuildContext&, int index) {
            // The index stays in range because rowCount is taken from this same list.
            const StockMovement& movement = (*rows)[static_cast<std::size_t>(index)];
            // A movement whose part is not in the map still gets its row, with "-" as the part
            // name.
            const auto part = names->find(movement.partId);
            // A unit cost is tested for presence, not for its value: a cost of 0 is shown as an
            // amount, a missing one as "-". Amounts are in PLN for each language, which affects
            // just how they are written.
            return WidgetList{
                inventoryCellText(
                    kit::intl::formatDateTime(movement.createdAt, datePattern, language, kit::intl::pattern)),
                inventoryCellText(part == names->end() ? "-" : part->second),
                inventoryCellText(std::string(strings.text(stockMovementLabelKey(movement.type)))),
                make<QuantityChange>(movement.quantityChange),
                inventoryCellText(movement.unitCost
                                      ? kit::intl::formatAmount(*movement.unitCost, kit::Currency::of("PLN"),
                                                                language, kInventoryPriceShown)
                                      : "-"),
                inventoryCellText(resolveStockMovementSupplierName(movement, *suppliers)),
                inventoryCellText(movement.referenceNumber.value_or("-")),
                inventoryCellText(movement.notes.value_or("-"))};
          },
      .minWidth = 1180,
      .semanticsIdentifier = "stock-movements-table"});
}

WidgetPtr StockMovementsPage::build(kit::ui::BuildContext& context) const {
  const InventoryTexts strings = InventoryTexts::of(context);
  const material::ThemeData& theme = material::Theme::of(context);
  // A copy, because the theme is shared and const; the colour is changed for this text alone.
  kit::ui::TextStyle help = theme.textTheme.bodyMedium;
  help.color = theme.colorScheme.onSurfaceVariant;
  // Expanded gives the table the height left under the title and help text. Without it the table
  // would have no bounded height inside the column.
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(24),
      make<kit::ui::Column>(
          WidgetList{inventoryTitle(context, std::string(strings.text("stockHistoryTitle"))),
                     kit::ui::SizedBox::ofHeight(8),
                     make<kit::ui::Text>(std::string(strings.text("stockHistoryHelp")),
                                         kit::ui::TextOptions{.style = help}),
                     kit::ui::SizedBox::ofHeight(24), make<kit::ui::Expanded>(make<StockMovementsTable>())},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
}

}  // namespace talvaris::inventory
