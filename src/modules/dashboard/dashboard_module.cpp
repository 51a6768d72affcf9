// The dashboard's entry.
#include "src/modules/dashboard/dashboard_module.h"

#include "src/modules/dashboard/texts/dashboard_keyed_texts.h"
#include "src/modules/dashboard/texts/dashboard_strings.h"
#include "src/modules/dashboard/ui/dashboard_page.h"

namespace talvaris::dashboard {

// Describes the dashboard to the application: a single route at "/" that builds a new
// DashboardPage without using the route arguments, and the two text tables with the row files they
// come from.
ModuleEntry moduleEntry() {
  ModuleEntry entry{.name = "dashboard",
                    .routes = {moduleRouteAt("/", [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                      return kit::ui::make<DashboardPage>();
                    })}};
  // The keyed table also hands over its sentence keys, read from a DashboardTexts made for "en".
  entry.texts = {{.file = "src/modules/dashboard/texts/dashboard_texts.inc", .rows = dashboardTextTable()},
                 {.file = "src/modules/dashboard/texts/dashboard_keyed_texts.inc",
                  .rows = dashboardKeyedTextTable(),
                  .sentenceKeys = DashboardTexts("en").table().sentenceKeys}};
  return entry;
}

}  // namespace talvaris::dashboard
