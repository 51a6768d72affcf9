// The parts tab: header, search, add flow and the parts table.
#include "src/modules/inventory/ui/parts_page.h"

#include <map>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/number_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/inventory/logic/inventory_category_controller.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/logic/inventory_permissions.h"
#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/texts/inventory_strings.h"
#include "src/modules/inventory/ui/inventory_dialog.h"
#include "src/modules/inventory/ui/inventory_table.h"
#include "src/modules/inventory/ui/part_form.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;

// The zero test runs first, so a part with stock 0 and minimum 0 comes out as empty, not low.
// Reaching the minimum already counts as low: with a minimum of 5, a stock of 5 is low and 6 is
// plain.
StockLevelTone stockLevelTone(const Part& part) {
  if (part.currentStock == 0) return StockLevelTone::empty;
  if (part.currentStock <= part.minimumStock) return StockLevelTone::low;
  return StockLevelTone::plain;
}

// The snapshot text wins even when the part also has a category id. An id that the map lacks gives
// the same "-" as no category, so a raw id never reaches the screen.
std::string partCategoryText(const Part& part, const std::map<std::string, std::string>& categoryNames) {
  if (part.catalogCategorySnapshot) return *part.catalogCategorySnapshot;
  if (part.categoryId) {
    const auto found = categoryNames.find(part.categoryId->value());
    if (found != categoryNames.end()) return found->second;
  }
  return "-";
}

// Both a part without a supplier link and a link whose id is not in the map show "-".
std::string partSupplierText(const Part& part, const std::map<std::string, std::string>& supplierNames) {
  if (!part.globalSupplierId) return "-";
  const auto found = supplierNames.find(part.globalSupplierId->value());
  return found == supplierNames.end() ? "-" : found->second;
}

namespace {

// Changes a copy of the theme's text style, so the bold weight and the colour stay with this one
// cell. The plain tone keeps the body style untouched.
WidgetPtr stockValue(kit::ui::BuildContext& context, const Part& part, const std::string& language) {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle style = theme.textTheme.bodyMedium;
  switch (stockLevelTone(part)) {
    case StockLevelTone::empty:
      style.fontWeight = 700;
      style.color = theme.colorScheme.error;
      break;
    case StockLevelTone::low:
      style.fontWeight = 700;
      style.color = theme.colorScheme.warning;
      break;
    case StockLevelTone::plain:
      break;
  }
  return make<kit::ui::Text>(kit::intl::formatInteger(part.currentStock, language),
                             kit::ui::TextOptions{.style = style});
}

class PartsTableState final : public kit::ui::ConsumerState<PartsTable> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override;
  using kit::ui::ConsumerState<PartsTable>::context;

 private:
  // Source of the weak references that the row callbacks hold instead of a raw pointer to this
  // state, which they may outlive.
  kit::WeakFactory<PartsTableState> weak_{this};
};

// Turns the controller's list state into a failure panel, an empty notice or the table. The
// category and supplier watches drop their values on purpose: they tie the table to those lists,
// while the names themselves are read through the notifiers below.
WidgetPtr PartsTableState::build(kit::ui::BuildContext& context) {
  kit::ui::WidgetRef& ref = this->ref();
  const InventoryTexts strings = InventoryTexts::of(context);
  auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
  const kit::ListLoad<Part> state = ref.watch(inventoryControllerProvider);
  (void)ref.watch(inventoryCategoryControllerProvider);
  (void)ref.watch(supplierControllerProvider);
  const bool canManage = ref.watch(inventoryCanManageProvider);
  auto inventory = ref.read(inventoryControllerProvider.notifier());
  // Checked before the empty case, since a failed load without rows would otherwise read as an
  // empty stock list. The retry callback holds the controller, not this state.
  if (state.loadFailed()) {
    return inventoryLoadFailure(
        context, state.phase, InventoryStrings::of(context).partsLoadFailure(),
        [inventory] { kit::spawn(inventory->loadParts()); }, "parts-load-failure");
  }
  if (state.items().empty()) return make<InventoryListNotice>(text("partsTableEmpty"));
  // Ids are flattened to their strings as keys, the form in which partCategoryText looks them up;
  // should an id occur twice, the later name stays.
  std::map<std::string, std::string> categoryNames;
  for (const InventoryCategory& category :
       ref.read(inventoryCategoryControllerProvider.notifier())->allCategories()) {
    categoryNames[category.id.value()] = category.name;
  }
  std::map<std::string, std::string> supplierNames;
  for (const Supplier& supplier : ref.read(supplierControllerProvider.notifier())->allSuppliers()) {
    supplierNames[supplier.id.value()] = supplier.name;
  }
  auto rows = state.rows;
  // The cell builder outlives this call, so it can't refer to local maps. Shared const maps let
  // each copy of the builder share one set of names.
  auto categories = std::make_shared<const std::map<std::string, std::string>>(std::move(categoryNames));
  auto suppliers = std::make_shared<const std::map<std::string, std::string>>(std::move(supplierNames));
  const std::string language = strings.languageCode();
  kit::WeakRef<PartsTableState> table = weak_.get();
  // Three text keys followed by the history check and the delete call. Both callbacks capture the
  // controller alone, so the bundle can be copied into each row's delete action.
  const InventoryDeletion<PartId> deletion{
      "partsTableHistoryBlocksDelete", "partsTableDeleteTitle", "partsTableDeletePrompt",
      [inventory](const PartId& id) { return inventory->hasMovementHistory(id); },
      [inventory](const PartId& id) { return inventory->deletePart(id); }};
  // Columns and the cells returned below match by position, ten of each, so a new column needs a
  // cell at the same place. The widths add up to 1180, the same figure as minWidth; change them
  // together.
  return make<InventoryTable>(InventoryTableOptions{
      .columns = {{text("partsTableName"), 200},
                  {text("partsTableSku"), 110},
                  {text("partsTableManufacturer"), 120},
                  {text("partsTableCategory"), 120},
                  {text("partsTableSupplier"), 130},
                  {text("partsTableStock"), 80, true},
                  {text("partsTableMinimum"), 90, true},
                  {text("partsTableSellingPrice"), 120, true},
                  {text("partsTableLocation"), 100},
                  {text("partsTableActions"), 110}},
      .rowCount = static_cast<int>(rows->size()),
      .cells =
          [rows, categories, suppliers, language, canManage, inventory, table, deletion, strings](
              kit::ui::BuildContext& row, int index) {
            const Part& part = (*rows)[static_cast<std::size_t>(index)];
            // Without the permission this empty box still fills the last column, keeping the row
            // at ten cells.
            WidgetPtr actions = kit::ui::SizedBox::shrink();
            if (canManage) {
              actions = inventoryRowActions(
                  row, strings,
                  {.kind = "part",
                   .id = part.id.value(),
                   .onEdit =
                       [table, inventory, part] {
                         // The context is looked up at the press, not when the row is built,
                         // because the table may be gone by then; in that case nothing opens.
                         kit::ui::BuildContext* context = liveContextOf(table.get());
                         if (context == nullptr) return;
                         kit::spawn(showPartFormDialog(
                             *context, part, std::nullopt, [inventory, part](NewPart values) {
                               // The form's values are laid over the copy of the part captured
                               // when the row was built, not over a part fetched again at saving.
                               return inventory->updatePart(withPartValues(part, std::move(values)));
                             }));
                       },
                   .onDelete =
                       [table, deletion, part] {
                         kit::spawn(runInventoryDelete(table.get(), deletion, part.id, part.name));
                       }});
            }
            return WidgetList{
                inventoryCellText(part.name),
                inventoryCellText(part.sku),
                inventoryCellText(part.manufacturer),
                inventoryCellText(partCategoryText(part, *categories)),
                inventoryCellText(partSupplierText(part, *suppliers)),
                stockValue(row, part, language),
                inventoryCellText(kit::intl::formatInteger(part.minimumStock, language)),
                inventoryCellText(kit::intl::formatAmount(part.sellingPrice, kit::Currency::of("PLN"),
                                                          language, kInventoryPriceShown)),
                inventoryCellText(part.storageLocation.value_or("-")),
                actions};
          },
      .minWidth = 1180,
      .semanticsIdentifier = "parts-table"});
}

class PartsInventoryPageState final : public kit::ui::ConsumerState<PartsInventoryPage> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override;
  using kit::ui::ConsumerState<PartsInventoryPage>::context;

 private:
  kit::WeakFactory<PartsInventoryPageState> weak_{this};
};

// Asks for the source, then opens the form for it. Both parameters are taken by value so that they
// live in the coroutine frame across the awaits; the weak page reference doesn't keep the page
// alive.
kit::Future<void> addPartFlow(kit::WeakRef<PartsInventoryPageState> page,
                              std::shared_ptr<InventoryController> inventory) {
  kit::ui::BuildContext* context = liveContextOf(page.get());
  if (context == nullptr) co_return;
  WidgetPtr dialog = inventoryGuardedDialog(*context, make<PartSourceDialog>());
  material::Route::Builder builder = [dialog](kit::ui::BuildContext&) { return dialog; };
  material::DialogOptions options;
  std::optional<PartCreationSource> source =
      co_await material::showDialog<PartCreationSource>(*context, std::move(builder), std::move(options));
  // The page may have closed while the dialog was open, so the earlier pointer must not be reused.
  // A dialog that ends without an answer stops the flow here too.
  context = liveContextOf(page.get());
  if (!source || context == nullptr) co_return;
  // A local part in the answer makes the save an update of that part. A catalogue part alone, or
  // neither, leads to addPart.
  PartSaveCallback save = [inventory, local = source->localPart](NewPart part) {
    return local ? inventory->updatePart(withPartValues(*local, std::move(part)))
                 : inventory->addPart(std::move(part));
  };
  // Named first: temporaries inside co_await break under g++ 12.
  kit::Future<void> shown =
      showPartFormDialog(*context, source->localPart, source->globalPart, std::move(save));
  co_await shown;
}

// Watches only the permission here. A search goes to the controller, whose state PartsTable
// watches by itself.
WidgetPtr PartsInventoryPageState::build(kit::ui::BuildContext& context) {
  kit::ui::WidgetRef& ref = this->ref();
  const InventoryTexts strings = InventoryTexts::of(context);
  auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
  const bool canManage = ref.watch(inventoryCanManageProvider);
  auto inventory = ref.read(inventoryControllerProvider.notifier());
  kit::WeakRef<PartsInventoryPageState> page = weak_.get();
  std::function<void()> onAdd;
  // Without the permission onAdd stays an empty function and is passed on that way.
  if (canManage) onAdd = [page, inventory] { kit::spawn(addPartFlow(page, inventory)); };
  return inventoryListPage(
      context, text("partsPageTitle"), {text("partsPageAdd"), "parts-add", std::move(onAdd)},
      {text("partsPageSearch"), [inventory](const std::string& query) { inventory->search(query); }},
      make<PartsTable>());
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> PartsTable::createState() const {
  return std::make_unique<PartsTableState>();
}

std::unique_ptr<kit::ui::StateBase> PartsInventoryPage::createState() const {
  return std::make_unique<PartsInventoryPageState>();
}

}  // namespace talvaris::inventory
