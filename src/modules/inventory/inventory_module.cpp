// The inventory module's entry.
#include "src/modules/inventory/inventory_module.h"

#include "src/modules/inventory/logic/inventory_definitions.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/texts/inventory_strings.h"
#include "src/modules/inventory/ui/inventory_page.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::inventory {

// Assembles the module's entry anew on each call: the "/inventory" route behind the inventory
// module key, the extra definition, the provider overrides and the text tables. Page and overrides
// are given as lambdas, so they are created when the caller asks for them, not while the entry is
// built.
ModuleEntry moduleEntry() {
  ModuleEntry entry{.name = "inventory",
                    .alsoDefines = {inventoryExtension()},
                    .routes = {{.route = {.path = "/inventory", .gate = module_keys::inventory()},
                                .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                  return kit::ui::make<InventoryPage>();
                                }}},
                    .rootOverrides = [](const ModuleContext&) { return inventoryProviderOverrides(); }};
  // Each table is listed with its source file; only the keyed one also carries sentence keys,
  // taken from the English texts.
  entry.texts = {{.file = "src/modules/inventory/texts/inventory_keyed_texts.inc",
                  .rows = inventoryKeyedTextTable(),
                  .sentenceKeys = InventoryTexts("en").table().sentenceKeys},
                 {.file = "src/modules/inventory/texts/inventory_texts.inc", .rows = inventoryTextTable()}};
  return entry;
}

}  // namespace talvaris::inventory
