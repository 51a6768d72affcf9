// The projects module's definition.
#include "src/modules/projects/model/projects_module_definition.h"

namespace talvaris::projects {

const ModuleKey& projectsModuleKey() {
  static const ModuleKey key("projects");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& projectsModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleProjectsName", projectsModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {ModuleKey("finance"), ModuleKey("customers")},
              .preferenceWritable = true});
  return module;
}

const ExtensionKey& projectsExtensionKey() {
  static const ExtensionKey key("projects");
  return key;
}

const ModuleNavigationItem& projectsPrimaryNavigationItem() {
  static const ModuleNavigationItem item({.key = NavigationItemKey("projects_primary"),
                                          .moduleKey = projectsModuleKey(),
                                          .displayNameKey = projectsModule()->displayNameKey(),
                                          .targetKey = "projects.list",
                                          .iconKey = "projects",
                                          .sectionKey = "operations",
                                          .sortOrder = 150});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& projectsExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      projectsExtensionKey(),
      TalvarisExtension::Contents{.modules = {projectsModule()},
                                  .navigationItems = {projectsPrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::projects
