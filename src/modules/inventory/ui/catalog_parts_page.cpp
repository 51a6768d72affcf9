// The catalogue parts tab.
#include "src/modules/inventory/ui/catalog_parts_page.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"

#include "src/modules/inventory/logic/global_inventory_parts.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/logic/supplier_controller.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/ui/inventory_table.h"
#include "src/modules/inventory/ui/part_form.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shows the shared catalogue's parts, narrowed by a search text and a supplier, with a button on
// each row that adds the part to the organization's inventory or edits the one it holds. The state
// keeps only the query and the chosen supplier id; each build takes parts and suppliers from the
// providers and filters anew. A chosen supplier that is not among those offered counts as no
// filter, but the choice is kept and applies again if the supplier returns. Buttons reach the
// state through a weak reference, and the saved form goes to the inventory controller.
std::optional<SupplierId> effectiveCatalogSupplierFilter(const std::optional<SupplierId>& chosen,
                                                         const std::vector<Supplier>& allSuppliers) {
  if (!chosen) return std::nullopt;
  for (const Supplier& supplier : allSuppliers) {
    if (supplier.id == *chosen) return chosen;
  }
  return std::nullopt;
}

// Both conditions must hold: the exact supplier, if one is set, and the query as a substring of
// the name, catalogue number, manufacturer or supplier name. The caller must pass the query
// trimmed and in lower case, since only the part's texts are lowered here: "skf" finds "SKF", but
// a query "SKF" would find nothing.
bool catalogPartMatches(const GlobalInventoryPart& part, const std::string& query,
                        const std::optional<SupplierId>& supplierFilter,
                        const std::map<SupplierId, std::string>& supplierNames) {
  // A part without a supplier is dropped as soon as a supplier is chosen.
  if (supplierFilter && (!part.supplierId || *part.supplierId != *supplierFilter)) return false;
  if (query.empty()) return true;
  const auto has = [&query](const std::string& text) {
    return kit::text::toLower(text).find(query) != std::string::npos;
  };
  if (has(part.name) || has(part.catalogNumber) || (part.manufacturer && has(*part.manufacturer)))
    return true;
  // Stays empty for a part with no supplier or one missing from the map. The query is not empty at
  // this point, so it can't be found in an empty name and the part is left out.
  std::string supplierName;
  if (part.supplierId) {
    const auto found = supplierNames.find(*part.supplierId);
    if (found != supplierNames.end()) supplierName = found->second;
  }
  return has(supplierName);
}

namespace {

class CatalogPartsPageState final : public kit::ui::ConsumerState<CatalogPartsPage> {
 public:
  void initState() override {
    supplierId_ = widget().supplier ? std::optional(widget().supplier->id) : std::nullopt;
  }

  void didUpdateWidget(const CatalogPartsPage& old) override {
    const std::optional<SupplierId> previous = old.supplier ? std::optional(old.supplier->id) : std::nullopt;
    const std::optional<SupplierId> next =
        widget().supplier ? std::optional(widget().supplier->id) : std::nullopt;
    // Only a different supplier from the parent replaces the choice. If the page was opened with
    // s-1 and the user picked s-2, a rebuild that passes s-1 again keeps s-2.
    if (previous != next) supplierId_ = next;
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const InventoryTexts strings = InventoryTexts::of(context);
    // This lookup throws kit::StateError without a localisation scope, so the page needs one
    // although the lookup above would do without.
    const InventoryTexts b4 = InventoryTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const kit::AsyncValue<std::vector<GlobalInventoryPart>>& offered =
        ref().watch(activeGlobalInventoryPartsProvider);
    (void)ref().watch(inventoryControllerProvider);
    (void)ref().watch(supplierControllerProvider);
    // The two watches above are there for the rebuild alone, so their values are dropped. Once a
    // part is added, the inventory's change rebuilds the page and the row's button turns from add
    // to edit.
    auto inventory = ref().read(inventoryControllerProvider.notifier());
    // Every offered supplier, whatever the suppliers tab searches for.
    const std::vector<Supplier> allSuppliers =
        ref().read(supplierControllerProvider.notifier())->allSuppliers();
    std::map<SupplierId, std::string> supplierNames;
    for (const Supplier& supplier : allSuppliers) supplierNames[supplier.id] = supplier.name;
    const std::optional<SupplierId> filter = effectiveCatalogSupplierFilter(supplierId_, allSuppliers);
    // The empty string stands for no filter and equals the value of the "all suppliers" entry, so
    // the dropdown always has an entry for its initial value.
    const std::string filterValue = filter ? filter->value() : std::string();

    std::vector<material::DropdownMenuItem<std::string>> items{{"", text("allSuppliers")}};
    for (const Supplier& supplier : allSuppliers) items.push_back({supplier.id.value(), supplier.name});
    // The query is trimmed and lowered here once, as catalogPartMatches expects: " Bosch " is kept
    // as "bosch".
    WidgetPtr search = make<controls::AppSearchField>(
        text("searchNameNumberManufacturer"), [this](const std::string& value) {
          setState([&] { query_ = kit::text::toLower(kit::text::trim(value)); });
        });
    // The filter's value is part of the key, so a filter changed from outside, by the parent or by
    // a supplier that disappears, gives a new dropdown that starts from initialValue rather than
    // one holding its old selection.
    WidgetPtr dropdown = kit::ui::keyed<controls::AppDropdown<std::string>>(
        kit::ui::Key("catalog-supplier-" + filterValue),
        controls::AppDropdownOptions<std::string>{.label = text("partsTableSupplier"),
                                                  .items = std::move(items),
                                                  .initialValue = filterValue,
                                                  .onChanged =
                                                      [this](const std::string& id) {
                                                        // The empty entry is "all suppliers".
                                                        setState([&] { supplierId_ = SupplierId::from(id); });
                                                      },
                                                  .semanticsIdentifier = "catalog-supplier"});
    WidgetPtr filters = make<kit::ui::LayoutBuilder>([search, dropdown](kit::ui::BuildContext&,
                                                                        const kit::ui::BoxConstraints& c) {
      // The width is measured inside the page's padding of 24 on each side, so the row form starts
      // at a page width of 748. At 700 the gap of 16 leaves 684, split 2 to 1 into 456 and 228.
      if (c.maxWidth >= 700) {
        return WidgetPtr(
            make<kit::ui::Row>(WidgetList{make<kit::ui::Expanded>(search, 2), kit::ui::SizedBox::ofWidth(16),
                                          make<kit::ui::Expanded>(dropdown, 1)}));
      }
      return WidgetPtr(make<kit::ui::Column>(
          WidgetList{search, kit::ui::SizedBox::ofHeight(12), dropdown},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                               .mainAxisSize = kit::ui::MainAxisSize::min}));
    });

    WidgetPtr content;
    // An error shows only once loading has ended. During a reload after a failure the page goes on
    // to the branches below: the earlier parts if there is a value, else the progress circle.
    if (offered.hasError() && !offered.isLoading()) {
      content = make<InventoryListNotice>(text("partsCatalogCouldNot"));
    } else if (!offered.hasValue()) {
      content = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else {
      // Shared with the cell builder, which the table can call after this build has returned, when
      // locals would be gone.
      auto rows = std::make_shared<std::vector<GlobalInventoryPart>>();
      for (const GlobalInventoryPart& part : offered.requireValue()) {
        if (catalogPartMatches(part, query_, filter, supplierNames)) rows->push_back(part);
      }
      if (rows->empty()) {
        content = make<InventoryListNotice>(text("noMatchingParts"));
      } else {
        auto names = std::make_shared<const std::map<SupplierId, std::string>>(supplierNames);
        // Row callbacks can outlive the page's state, so they hold this weak reference instead of
        // `this`.
        kit::WeakRef<CatalogPartsPageState> self = weak_.get();
        // The column widths add up to minWidth: 220 + 140 + 130 + 130 + 80 + 150 + 200 = 1050. A
        // change to one column needs the same change there.
        content = make<InventoryTable>(InventoryTableOptions{
            .columns = {{text("customerName"), 220},
                        {std::string(b4.text("adminInventoryCatalogNumber")), 140},
                        {text("partsTableManufacturer"), 130},
                        {text("partsTableCategory"), 130},
                        {std::string(b4.text("adminInventoryUnit")), 80},
                        {text("partsTableSupplier"), 150},
                        {text("action"), 200}},
            .rowCount = static_cast<int>(rows->size()),
            .cells =
                [rows, names, inventory, self, strings](kit::ui::BuildContext&, int index) {
                  const GlobalInventoryPart& part = (*rows)[static_cast<std::size_t>(index)];
                  // Looked up each time the row is built, so the button matches what the inventory
                  // holds then.
                  const std::optional<Part> local = inventory->localPartForGlobalPart(part.id);
                  // Copies the part into the callback, so a press does not depend on the list of
                  // rows this build made.
                  auto open = [self, part] {
                    if (CatalogPartsPageState* state = self.get()) state->openLocalPartForm(part);
                  };
                  WidgetPtr action;
                  if (!local) {
                    action = make<controls::AppButton>(
                        std::string(strings.text("addMyInventory")),
                        controls::AppButtonOptions{.onPressed = open,
                                                   .icon = "add",
                                                   .size = controls::AppButtonSize::small,
                                                   .semanticsIdentifier = "catalog-add-" + part.id.value()});
                  } else {
                    action = make<kit::ui::Row>(
                        WidgetList{make<kit::ui::Flexible>(
                                       inventoryCellText(std::string(strings.text("alreadyInventory")))),
                                   kit::ui::SizedBox::ofWidth(8),
                                   make<controls::AppButton>(
                                       std::string(strings.text("partsTableEdit")),
                                       controls::AppButtonOptions{
                                           .onPressed = open,
                                           .icon = "edit",
                                           .variant = controls::AppButtonVariant::ghost,
                                           .size = controls::AppButtonSize::small,
                                           .semanticsIdentifier = "catalog-edit-" + part.id.value()})},
                        kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min});
                  }
                  // The dash covers both a part without a supplier and a supplier that is not
                  // among those offered.
                  std::string supplier = "-";
                  if (part.supplierId) {
                    const auto found = names->find(*part.supplierId);
                    if (found != names->end()) supplier = found->second;
                  }
                  // The cells must keep the order and number of the seven columns above, as
                  // nothing else ties a cell to its heading.
                  return WidgetList{inventoryCellText(part.name),
                                    inventoryCellText(part.catalogNumber),
                                    inventoryCellText(part.manufacturer.value_or("-")),
                                    inventoryCellText(part.category.value_or("-")),
                                    inventoryCellText(part.unit),
                                    inventoryCellText(supplier),
                                    action};
                },
            .minWidth = 1050,
            .semanticsIdentifier = "catalog-table"});
      }
    }
    kit::ui::TextStyle lead = theme.textTheme.bodyMedium;
    lead.color = theme.colorScheme.onSurfaceVariant;
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(24),
        make<kit::ui::Column>(
            WidgetList{
                inventoryTitle(context, text("partsCatalog")), kit::ui::SizedBox::ofHeight(8),
                make<kit::ui::Text>(text("sharedTalvarisCatalog"), kit::ui::TextOptions{.style = lead}),
                kit::ui::SizedBox::ofHeight(24), filters, kit::ui::SizedBox::ofHeight(24),
                make<kit::ui::Expanded>(content)},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
  }

  void openLocalPartForm(const GlobalInventoryPart& part) {
    // Context and providers are used below, so a press that arrives after the page has left the
    // tree ends here.
    if (!mounted()) return;
    auto inventory = ref().read(inventoryControllerProvider.notifier());
    // Looked up again at the press, as the part may have been added or archived since the row was
    // drawn.
    const std::optional<Part> local = inventory->localPartForGlobalPart(part.id);
    // The result found at opening decides both what the form shows and how it is saved: a held
    // part is updated with the form's values laid over it, otherwise a new one is added. The
    // callback captures the controller and that result but not the state, so saving does not go
    // through this page.
    kit::spawn(showPartFormDialog(context(), local, part, [inventory, local](NewPart saved) {
      return local ? inventory->updatePart(withPartValues(*local, std::move(saved)))
                   : inventory->addPart(std::move(saved));
    }));
  }

 private:
  // Already trimmed and in lower case; empty means no search.
  std::string query_;
  // The choice as made, which may name a supplier no longer offered; build filters by the checked
  // value instead.
  std::optional<SupplierId> supplierId_;
  // Declared last and so destroyed first, which ends the weak references before the other members
  // go.
  kit::WeakFactory<CatalogPartsPageState> weak_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CatalogPartsPage::createState() const {
  return std::make_unique<CatalogPartsPageState>();
}

}  // namespace talvaris::inventory
