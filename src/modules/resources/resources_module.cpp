// The resources module's entry.
#include "src/modules/resources/resources_module.h"

#include "src/modules/resources/model/resources_definition.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::resources {

ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "resources", .module = resourcesExtension()};
}

}  // namespace talvaris::resources
