// The inventory module's entry.
#include "src/modules/inventory/inventory_module.h"

#include "src/modules/inventory/logic/inventory_definitions.h"
#include "src/modules/inventory/ui/inventory_page.h"

namespace talvaris::inventory {

ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "inventory",
                     .alsoDefines = {inventoryExtension()},
                     .routes = {{.route = {.path = "/inventory", .gate = ModuleKey("inventory")},
                                 .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                   return kit::ui::make<InventoryPage>();
                                 }}},
                     .rootOverrides = [](const ModuleContext&) { return inventoryProviderOverrides(); }};
}

}  // namespace talvaris::inventory
