// One entry of the workspace navigation that a module contributes, validated on construction.
//
//   talvaris::ModuleNavigationItem item({.key = talvaris::NavigationItemKey("devices_primary"),
//       .moduleKey = talvaris::ModuleKey("devices"), .displayNameKey = "moduleDevicesName",
//       .targetKey = "devices.list", .iconKey = "devices", .sectionKey = "operations", .sortOrder = 300});
#pragma once

#include <string>

#include "src/platform/module_keys.h"

namespace talvaris {

class ModuleNavigationItem {
 public:
  struct Fields {
    NavigationItemKey key;
    ModuleKey moduleKey;
    std::string displayNameKey{};
    std::string targetKey{};
    std::string iconKey{};
    std::string sectionKey{};
    int sortOrder = 0;
  };

  // Throws KernelArgumentError on the first broken rule: display-name key, target, icon, section, sort order.
  explicit ModuleNavigationItem(Fields fields);

  const NavigationItemKey& key() const { return fields_.key; }
  const ModuleKey& moduleKey() const { return fields_.moduleKey; }
  const std::string& displayNameKey() const { return fields_.displayNameKey; }
  const std::string& targetKey() const { return fields_.targetKey; }
  const std::string& iconKey() const { return fields_.iconKey; }
  const std::string& sectionKey() const { return fields_.sectionKey; }
  int sortOrder() const { return fields_.sortOrder; }

 private:
  Fields fields_;
};

// ^[a-z][A-Za-z0-9_]*$: the shape of a text-table key.
bool isTextTableKey(std::string_view text);
// ^[a-z0-9_]+(\.[a-z0-9_]+)*$: dotted lower-snake segments.
bool isDottedTargetKey(std::string_view text);

}  // namespace talvaris
