// The maintenance module's entry.
#include "src/modules/maintenance/maintenance_module.h"

#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/maintenance/model/maintenance_definitions.h"
#include "src/modules/maintenance/texts/maintenance_strings.h"
#include "src/modules/maintenance/ui/maintenance_section.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::maintenance {

ModuleEntry moduleEntry() {
  ModuleEntry entry{.name = "maintenance",
                    .module = maintenanceExtension(),
                    .routes = {{.route = {.path = "/maintenance", .gate = module_keys::maintenance()},
                                .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                  return kit::ui::make<MaintenancePage>();
                                }}}};
  entry.slots.add(devices::deviceDetailsSectionsSlot, maintenanceDeviceDetailsSection());
  entry.texts = {
      {.file = "src/modules/maintenance/texts/maintenance_texts.inc", .rows = maintenanceTextTable()}};
  return entry;
}

}  // namespace talvaris::maintenance
