// The maintenance module's entry.
#include "src/modules/maintenance/maintenance_module.h"

#include "src/modules/maintenance/model/maintenance_definitions.h"
#include "src/modules/maintenance/ui/maintenance_section.h"

namespace talvaris::maintenance {

ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "maintenance",
                     .module = maintenanceExtension(),
                     .routes = {{.route = {.path = "/maintenance", .gate = ModuleKey("maintenance")},
                                 .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                   return kit::ui::make<MaintenancePage>();
                                 }}}};
}

}  // namespace talvaris::maintenance
