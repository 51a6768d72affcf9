// ModulePresetRegistry: module presets by key; each preset names registered modules and holds the full
// closure of their mandatory dependencies.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "src/platform/module_preset.h"
#include "src/platform/module_registry.h"

namespace talvaris {

class ModulePresetRegistry {
 public:
  ModulePresetRegistry(std::shared_ptr<const ModuleRegistry> moduleRegistry,
                       std::vector<ModulePreset> presets);

  const std::shared_ptr<const ModuleRegistry>& moduleRegistry() const { return moduleRegistry_; }
  const ModulePreset* find(const ModulePresetKey& key) const;
  const std::vector<ModulePreset>& presets() const { return presets_; }

 private:
  std::shared_ptr<const ModuleRegistry> moduleRegistry_;
  std::vector<ModulePreset> presets_;
  std::map<ModulePresetKey, std::size_t> byKey_;
};

}  // namespace talvaris
