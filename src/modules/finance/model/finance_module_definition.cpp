// The finance module's definition.
#include "src/modules/finance/model/finance_module_definition.h"

namespace talvaris::finance {

const ModuleKey& financeModuleKey() {
  static const ModuleKey key("finance");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& financeModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleFinanceName", financeModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {ModuleKey("projects"), ModuleKey("costs"),
                                          ModuleKey("machine_service_work_orders")},
              .preferenceWritable = true});
  return module;
}

const ExtensionKey& financeExtensionKey() {
  static const ExtensionKey key("finance");
  return key;
}

const ModuleNavigationItem& financePrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = NavigationItemKey("finance_primary"),
                                          .moduleKey = financeModuleKey(),
                                          .displayNameKey = financeModule()->displayNameKey(),
                                          .targetKey = "finance.home",
                                          .iconKey = "finance",
                                          .sectionKey = "operations",
                                          .sortOrder = 165});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& financeExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      financeExtensionKey(),
      TalvarisExtension::Contents{.modules = {financeModule()},
                                  .navigationItems = {financePrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::finance
