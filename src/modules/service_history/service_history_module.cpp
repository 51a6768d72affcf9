// The service history's entry.
#include "src/modules/service_history/service_history_module.h"

#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/service_history/model/service_history_definitions.h"
#include "src/modules/service_history/texts/service_history_strings.h"
#include "src/modules/service_history/ui/service_history_section.h"

namespace talvaris::service_history {

// Assembles the module's entry: its extension definition, its section in the device page's slot,
// and its text table paired with the path of the file the rows come from.
ModuleEntry moduleEntry() {
  ModuleEntry entry{.name = "service_history", .module = serviceHistoryExtension()};
  entry.slots.add(devices::deviceDetailsSectionsSlot, serviceHistoryDeviceDetailsSection());
  entry.texts = {{.file = "src/modules/service_history/texts/service_history_texts.inc",
                  .rows = serviceHistoryTextTable()}};
  return entry;
}

}  // namespace talvaris::service_history
