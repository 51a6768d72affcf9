// The suppliers tab.
#include "src/modules/inventory/ui/suppliers_page.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"

#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/texts/inventory_strings.h"
#include "src/modules/inventory/ui/inventory_table.h"
#include "src/shared/controls/app_fields.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shows the shared suppliers as a read-only table with a search field above it. The search field
// and the table meet in the supplier controller: the page sends each query to it, and the table
// watches its state and rebuilds with the new rows. The parts button of a row goes the other way,
// through the onShowParts callback that the page passes down to the table.
WidgetPtr SuppliersTable::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const InventoryTexts strings = InventoryTexts::of(context);
  const InventoryTexts b4 = InventoryTexts::ofScope(context);
  auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
  const kit::ListLoad<Supplier> state = ref.watch(supplierControllerProvider);
  // The notifier is read, not watched, as it serves just to start a reload; the watch above
  // already brings the rebuilds.
  auto suppliers = ref.read(supplierControllerProvider.notifier());
  // Comes before the empty check, so that a failed load offers a retry instead of claiming there
  // are no suppliers.
  if (state.loadFailed()) {
    return inventoryLoadFailure(
        context, state.phase, InventoryStrings::of(context).suppliersLoadFailure(),
        [suppliers] { kit::spawn(suppliers->loadSuppliers()); }, "suppliers-load-failure");
  }
  if (state.items().empty()) return make<InventoryListNotice>(text("noSuppliers"));
  // The cell callback runs after this build has returned. It captures the rows, the callback and
  // the label by value and so needs neither this widget nor its local variables.
  auto rows = state.rows;
  const ShowSupplierParts show = onShowParts;
  // Looked up once here, because the label is the same in each row.
  const std::string viewParts = text("viewParts");
  // Six columns and six cells, matched by position, so both lists have to change together. The tax
  // number's heading is fixed text and stays "NIP" in each language.
  return make<InventoryTable>(InventoryTableOptions{
      .columns = {{text("partsTableSupplier"), 220},
                  {"NIP", 120},
                  {text("contactName"), 160},
                  {std::string(b4.text("adminOrgPhone")), 140},
                  {std::string(b4.text("email")), 180},
                  {text("parts"), 140}},
      .rowCount = static_cast<int>(rows->size()),
      .cells =
          [rows, show, viewParts](kit::ui::BuildContext&, int index) {
            // Valid for each index the table asks for, as rowCount is the size of this same list.
            const Supplier& supplier = (*rows)[static_cast<std::size_t>(index)];
            // Missing details show as "-", while the name is required and shown as it is.
            return WidgetList{inventoryCellText(supplier.name),
                              inventoryCellText(supplier.taxNumber.value_or("-")),
                              inventoryCellText(supplier.contactPerson.value_or("-")),
                              inventoryCellText(supplier.phone.value_or("-")),
                              inventoryCellText(supplier.email.value_or("-")),
                              make<material::TextButton>(
                                  viewParts, material::ButtonOptions{
                                                 .onPressed =
                                                     [show, supplier] {
                                                       // An empty std::function throws
                                                       // std::bad_function_call when called, so a page
                                                       // built without a callback gets a button that does
                                                       // nothing. The supplier was captured as a copy, so
                                                       // the tap hands over the one drawn in this row even
                                                       // if the list has changed since.
                                                       if (show) show(supplier);
                                                     },
                                                 .icon = make<kit::ui::Icon>(
                                                     "inventory_2", kit::ui::IconOptions{.size = 18})})};
          },
      .minWidth = 940,
      .semanticsIdentifier = "suppliers-table"});
}

// Reads the notifier without watching the list, so new search results rebuild the table below and
// not the field being typed in.
WidgetPtr SuppliersPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const InventoryTexts strings = InventoryTexts::of(context);
  const InventoryTexts b4 = InventoryTexts::ofScope(context);
  const material::ThemeData& theme = material::Theme::of(context);
  // Copied before recolouring, since the theme is const and shared with other widgets.
  kit::ui::TextStyle note = theme.textTheme.bodyMedium;
  note.color = theme.colorScheme.onSurfaceVariant;
  auto suppliers = ref.read(supplierControllerProvider.notifier());
  // The column stretches its children to full width. Align takes that width itself and lets the
  // search field keep its own size at the left edge, and Expanded leaves the remaining height to
  // the table.
  return make<kit::ui::Padding>(
      kit::ui::EdgeInsets::all(24),
      make<kit::ui::Column>(
          WidgetList{
              inventoryTitle(context, std::string(b4.text("adminInventorySuppliers"))),
              kit::ui::SizedBox::ofHeight(8),
              make<kit::ui::Text>(std::string(strings.text("suppliersComeSharedTalvaris")),
                                  kit::ui::TextOptions{.style = note}),
              kit::ui::SizedBox::ofHeight(24),
              make<kit::ui::Align>(make<controls::AppSearchField>(
                                       std::string(strings.text("searchSuppliers")),
                                       [suppliers](const std::string& query) { suppliers->search(query); }),
                                   kit::ui::Alignment::centerLeft()),
              kit::ui::SizedBox::ofHeight(24), make<kit::ui::Expanded>(make<SuppliersTable>(onShowParts))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
}

}  // namespace talvaris::inventory
