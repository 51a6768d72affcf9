// The device analytics module's definition.
#include "src/modules/device_analytics/model/device_analytics_definitions.h"

#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::device_analytics {

// Defines the module's keys, its module definition and the extension that wraps it.
// deviceAnalyticsExtension calls deviceAnalyticsModule, and both keep their result in a function
// static, so repeated calls return the same objects. Neither function reads the two constants
// here, so their results do not depend on when these are initialized.
const ModuleKey deviceAnalyticsModuleKey = module_keys::deviceAnalytics();
const ExtensionKey deviceAnalyticsExtensionKey("device_analytics");

std::shared_ptr<const TalvarisModuleDefinition> deviceAnalyticsModule() {
  static const auto module = std::make_shared<const TalvarisModuleDefinition>(
      "moduleDeviceAnalyticsName", module_keys::deviceAnalytics(),
      TalvarisModuleDefinition::Options{
          .dependencies = OrderedKeySet<ModuleKey>{module_keys::devices()},
          .optionalIntegrationKeys = OrderedKeySet<ModuleKey>{
              module_keys::customers(), module_keys::serviceHistory(),
              module_keys::machineServiceWorkOrders(), module_keys::costs(), module_keys::reports()}});
  return module;
}

std::shared_ptr<const TalvarisExtension> deviceAnalyticsExtension() {
  static const auto extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("device_analytics"),
      TalvarisExtension::Contents{.dependencies = OrderedKeySet<ExtensionKey>{ExtensionKey("devices")},
                                  .modules = {deviceAnalyticsModule()}});
  return extension;
}

}  // namespace talvaris::device_analytics
