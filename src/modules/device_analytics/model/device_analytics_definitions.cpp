// The device analytics module's definition.
#include "src/modules/device_analytics/model/device_analytics_definitions.h"

#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {

const ModuleKey deviceAnalyticsModuleKey("device_analytics");
const ExtensionKey deviceAnalyticsExtensionKey("device_analytics");

std::shared_ptr<const TalvarisModuleDefinition> deviceAnalyticsModule() {
  static const auto module = std::make_shared<const TalvarisModuleDefinition>(
      "moduleDeviceAnalyticsName", ModuleKey("device_analytics"),
      TalvarisModuleDefinition::Options{
          .dependencies = OrderedKeySet<ModuleKey>{ModuleKey("devices")},
          .optionalIntegrationKeys = OrderedKeySet<ModuleKey>{
              ModuleKey("customers"), ModuleKey("service_history"), ModuleKey("machine_service_work_orders"),
              ModuleKey("costs"), ModuleKey("reports")}});
  return module;
}

std::shared_ptr<const TalvarisExtension> deviceAnalyticsExtension() {
  static const auto extension = std::make_shared<const TalvarisExtension>(
      ExtensionKey("device_analytics"),
      TalvarisExtension::Contents{.dependencies = OrderedKeySet<ExtensionKey>{ExtensionKey("devices")},
                                  .modules = {deviceAnalyticsModule()}});
  return extension;
}

}  // namespace talvaris
