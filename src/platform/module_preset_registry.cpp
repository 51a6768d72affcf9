// Preset validation against the module registry.
#include "src/platform/module_preset_registry.h"

#include "src/core/kernel_argument_error.h"
#include "src/core/texts/core_texts.h"
#include "src/platform/texts/platform_keyed_texts.h"

namespace talvaris {

ModulePresetRegistry::ModulePresetRegistry(std::shared_ptr<const ModuleRegistry> moduleRegistry,
                                           std::vector<ModulePreset> presets)
    : moduleRegistry_(std::move(moduleRegistry)), presets_(std::move(presets)) {
  for (std::size_t i = 0; i < presets_.size(); ++i) {
    const ModulePreset& preset = presets_[i];
    if (!byKey_.emplace(preset.key, i).second) {
      throw KernelArgumentError(
          "presets", preset.key.value(),
          fillPlaceholder(polishText(coreTextTable(), "duplicateKeyInRegistry"), "key", "ModulePresetKey"));
    }
    for (const ModuleKey& key : preset.moduleKeys) {
      if (!moduleRegistry_->contains(key)) {
        throw KernelArgumentError(
            "moduleKeys", key.value(),
            fillPlaceholder(fillPlaceholder(polishText(platformKeyedTextTable(), "presetModuleMissing"),
                                            "module", key.value()),
                            "preset", preset.key.value()));
      }
    }
    for (const ModuleKey& key : preset.moduleKeys) {
      for (const ModuleKey& dep : moduleRegistry_->mandatoryDependencyClosureFor(key)) {
        if (!preset.moduleKeys.contains(dep)) {
          throw KernelArgumentError(
              "moduleKeys", dep.value(),
              fillPlaceholder(
                  fillPlaceholder(polishText(platformKeyedTextTable(), "presetDependencyClosureMissing"),
                                  "preset", preset.key.value()),
                  "module", dep.value()));
        }
      }
    }
  }
}

const ModulePreset* ModulePresetRegistry::find(const ModulePresetKey& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : &presets_[it->second];
}

}  // namespace talvaris
