// The inventory hub.
#include "src/modules/inventory/ui/inventory_page.h"

#include <optional>

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/tabs.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/ui/catalog_parts_page.h"
#include "src/modules/inventory/ui/categories_page.h"
#include "src/modules/inventory/ui/parts_page.h"
#include "src/modules/inventory/ui/stock_movements_page.h"
#include "src/modules/inventory/ui/suppliers_page.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;

namespace {

class InventoryPageState final : public kit::ui::State<InventoryPage> {
 public:
  void initState() override {
    // The length must equal the number of labels and of pages in build(). `initialTab` is read
    // only here, so giving a mounted page another value does not move the tab.
    tabs_ =
        std::make_shared<material::TabController>(5, widget().initialTab, InventoryPage::tabSwitchDuration);
  }
  void dispose() override { tabs_.reset(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    // The tabs read Polish in every language (the hub's test holds them so).
    const auto tab = [](std::string_view key) {
      return material::Tab{polishText(inventoryKeyedTextTable(), key)};
    };
    std::vector<material::Tab> labels{tab("partsPageTitle"), tab("partsCatalog"), tab("categories"),
                                      tab("adminInventorySuppliers"), tab("stockMovementsTab")};
    // In the order of `labels`, as both lists share one controller. showSupplierParts relies on
    // the catalogue being at index 1.
    std::vector<WidgetPtr> pages{
        make<inventory::PartsInventoryPage>(), make<inventory::CatalogPartsPage>(chosenSupplier_),
        make<inventory::CategoriesPage>(),
        make<inventory::SuppliersPage>([this](const Supplier& supplier) { showSupplierParts(supplier); }),
        make<inventory::StockMovementsPage>()};
    return make<kit::ui::Column>(
        WidgetList{make<kit::ui::Container>(kit::ui::ContainerOptions{.color = theme.colorScheme.surface},
                                            make<material::TabBar>(std::move(labels), tabs_, true)),
                   make<kit::ui::Expanded>(make<material::TabBarView>(std::move(pages), tabs_))},
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
  }

 private:
  // Called from the suppliers tab. The supplier is stored through setState so that build() hands
  // it to the catalogue page, and then the same controller that a tap on the tab bar uses moves to
  // that page.
  void showSupplierParts(const Supplier& supplier) {
    // setState must not be called on an unmounted state, and dispose() has already released the
    // controller by then.
    if (!mounted()) return;
    setState([&] { chosenSupplier_ = supplier; });
    tabs_->animateTo(1);
  }

  std::shared_ptr<material::TabController> tabs_;
  // Empty until a supplier's parts are first asked for. Nothing in this class clears it, so a
  // later rebuild passes the last supplier on again.
  std::optional<Supplier> chosenSupplier_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> InventoryPage::createState() const {
  return std::make_unique<InventoryPageState>();
}

}  // namespace talvaris::inventory
