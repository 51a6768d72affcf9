// Preset validation against the module registry.
#include "src/platform/module_preset_registry.h"

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Takes over the presets in the given order and checks each one while indexing it by key. The
// first broken rule throws a KernelArgumentError, so a constructed registry holds only presets
// that passed. Lookups then go from the key through the index to the stored preset.
ModulePresetRegistry::ModulePresetRegistry(std::shared_ptr<const ModuleRegistry> moduleRegistry,
                                           std::vector<ModulePreset> presets)
    : moduleRegistry_(std::move(moduleRegistry)), presets_(std::move(presets)) {
  for (std::size_t i = 0; i < presets_.size(); ++i) {
    const ModulePreset& preset = presets_[i];
    // The map stores positions in presets_, not addresses, so the index stays right when the
    // registry is copied or moved.
    if (!byKey_.emplace(preset.key, i).second) {
      throw KernelArgumentError("presets", preset.key.value(), "duplicate ModulePresetKey in the registry");
    }
    // Runs before the closure check because the closure lookup throws its own error for an
    // unregistered key, one that does not name the preset.
    for (const ModuleKey& key : preset.moduleKeys) {
      if (!moduleRegistry_->contains(key)) {
        throw KernelArgumentError("moduleKeys", key.value(),
                                  "the module " + key.value() + " of the preset " + preset.key.value() +
                                      " does not exist in the ModuleRegistry");
      }
    }
    for (const ModuleKey& key : preset.moduleKeys) {
      // The closure is transitive: if a needs b and b needs c, a preset with a must list both b
      // and c.
      for (const ModuleKey& dep : moduleRegistry_->mandatoryDependencyClosureFor(key)) {
        if (!preset.moduleKeys.contains(dep)) {
          throw KernelArgumentError("moduleKeys", dep.value(),
                                    "the preset " + preset.key.value() +
                                        " must hold every mandatory dependency of the module " + dep.value());
        }
      }
    }
  }
}

// The pointer refers into presets_ and is valid only as long as this registry; an unknown key
// gives null.
const ModulePreset* ModulePresetRegistry::find(const ModulePresetKey& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : &presets_[it->second];
}

}  // namespace talvaris
