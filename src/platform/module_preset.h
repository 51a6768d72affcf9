// A named starting set of modules an organization can be given; the preset registry checks its modules.
//
//   talvaris::ModulePreset preset{talvaris::ModulePresetKey("service_cmms"), "presetServiceCmmsName",
//                                 {talvaris::ModuleKey("customers"), talvaris::ModuleKey("devices")}};
#pragma once

#include <string>

#include "src/platform/module_keys.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {

struct ModulePreset {
  ModulePresetKey key;
  std::string displayNameKey;
  OrderedKeySet<ModuleKey> moduleKeys;
};

}  // namespace talvaris
