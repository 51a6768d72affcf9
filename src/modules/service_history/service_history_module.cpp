// The service history's entry.
#include "src/modules/service_history/service_history_module.h"

#include "src/modules/service_history/model/service_history_definitions.h"

namespace talvaris::service_history {

ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "service_history", .module = serviceHistoryExtension()};
}

}  // namespace talvaris::service_history
