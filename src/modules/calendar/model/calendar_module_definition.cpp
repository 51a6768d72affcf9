// The calendar module's definition.
#include "src/modules/calendar/model/calendar_module_definition.h"

#include "src/modules/calendar/model/calendar_capabilities.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::calendar {

// Builds the calendar's registration objects, from keys up to the extension that bundles the
// module definition with its navigation item. Apart from the module key, which comes from the
// shared catalog, each object is a function-local static: it is built on the first call, and later
// calls return a reference to the same one. Asking for the extension therefore builds what it
// needs on the way, with no dependence on the initialisation order of other source files.
const ModuleKey& calendarModuleKey() {
  return module_keys::calendar();
}

const ExtensionKey& calendarExtensionKey() {
  static const ExtensionKey key("calendar");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& calendarModule() {
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleCalendarName", calendarModuleKey(),
          TalvarisModuleDefinition::Options{
              .optionalIntegrationKeys = {module_keys::projects(), module_keys::machineServiceWorkOrders(),
                                          module_keys::maintenance(), module_keys::technicians(),
                                          module_keys::serviceRequests()}});
  return module;
}

const NavigationItemKey& calendarPrimaryNavigationKey() {
  static const NavigationItemKey key("calendar_primary");
  return key;
}

const ModuleNavigationItem& calendarPrimaryNavigationItem() {
  // Designated initialisers must follow the order in which the members are declared, so a new
  // field goes in at its declared place. The target is the constant from calendar_capabilities.h,
  // so changing that key changes this item's target too.
  static const ModuleNavigationItem item({.key = calendarPrimaryNavigationKey(),
                                          .moduleKey = calendarModuleKey(),
                                          .displayNameKey = "moduleCalendarName",
                                          .targetKey = calendar::kViewCapability,
                                          .iconKey = "calendar",
                                          .sectionKey = "resources",
                                          .sortOrder = 700});
  return item;
}

const std::shared_ptr<const TalvarisExtension>& calendarExtension() {
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      calendarExtensionKey(),
      TalvarisExtension::Contents{.modules = {calendarModule()},
                                  .navigationItems = {calendarPrimaryNavigationItem()}});
  return extension;
}

}  // namespace talvaris::calendar
