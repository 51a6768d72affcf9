// The projects module's definition.
#include "src/modules/projects/model/projects_module_definition.h"

#include "src/platform/module_key_catalog.h"

namespace talvaris::projects {

// Supplies the projects module's registration values as shared constants. Apart from this key,
// which comes from the platform's catalog, each value is a function-local static, built on the
// first call and returned by reference from then on. The extension asks for the definition and the
// navigation item, which ask for the key, so the values are built in the order they depend on each
// other, whichever is requested first.
const ModuleKey& projectsModuleKey() {
  return module_keys::projects();
}

const std::shared_ptr<const TalvarisModuleDefinition>& projectsModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleProjectsName", projectsModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {module_keys::finance(), module_keys::customers()},
              .preferenceWritable = true});
  return module;
}

const ExtensionKey& projectsExtensionKey() {
  static const ExtensionKey key("projects");
  return key;
}

const ModuleNavigationItem& projectsPrimaryNavigationItem() {
  // The display name key is read from the definition, so the menu entry and the module cannot
  // drift apart in name.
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
