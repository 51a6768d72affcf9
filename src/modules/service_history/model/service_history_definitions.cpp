// The service-history module's definition.
#include "src/modules/service_history/model/service_history_definitions.h"

#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::service_history {

// Builds the module and extension definitions on first call and returns the same shared object on
// later calls. The extension calls serviceHistoryModule() for its module list, so both functions
// refer to one module object.
const ModuleKey serviceHistoryModuleKey = module_keys::serviceHistory();
const ExtensionKey serviceHistoryExtensionKey("service_history");

std::shared_ptr<const TalvarisModuleDefinition> serviceHistoryModule() {
  static const auto module = std::make_shared<const TalvarisModuleDefinition>(
      "moduleServiceHistoryName", module_keys::serviceHistory(),
      TalvarisModuleDefinition::Options{.dependencies = OrderedKeySet<ModuleKey>{module_keys::devices()}});
  return module;
}

std::shared_ptr<const TalvarisExtension> serviceHistoryExtension() {
  // The dependency on devices is stated at both levels: as an extension key here and as a module
  // key in serviceHistoryModule().
  static const auto extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("service_history"),
      TalvarisExtension::Contents{.dependencies = OrderedKeySet<ExtensionKey>{ExtensionKey("devices")},
                                  .modules = {serviceHistoryModule()}});
  return extension;
}

}  // namespace talvaris::service_history
