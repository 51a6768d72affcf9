// The module presets' entry.
#include "src/modules/module_presets/module_presets_module.h"

#include <algorithm>
#include <set>
#include <string>

#include "src/modules/module_presets/data/module_presets.h"
#include "src/modules/module_presets/texts/presets_keyed_texts.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::module_presets {

// Offers a compiled preset's extension only when the modules given define all the extensions it
// depends on. moduleEntry passes in the entries listed before it and publishes the result as
// alsoDefines, so a module listed later does not count and its preset is left out without an
// error.
std::vector<std::shared_ptr<const TalvarisExtension>> presetExtensionsSupportedBy(
    const std::vector<ModuleEntry>& modules) {
  std::set<std::string> present;
  for (const std::shared_ptr<const TalvarisExtension>& extension : moduleDefinitionsOf(modules))
    present.insert(extension->key().value());
  std::vector<std::shared_ptr<const TalvarisExtension>> supported;
  for (auto preset : {serviceCmmsPresetExtension(), equipmentRentalPresetExtension()}) {
    const auto& needs = preset->dependencies();
    // One missing key is enough to drop the preset: without rentals among the modules, the rental
    // preset is not offered, whatever else is present.
    if (std::all_of(needs.begin(), needs.end(),
                    [&](const ExtensionKey& key) { return present.contains(key.value()); })) {
      supported.push_back(std::move(preset));
    }
  }
  return supported;
}

ModuleEntry moduleEntry(const std::vector<ModuleEntry>& earlier) {
  return ModuleEntry{.name = "module_presets",
                     .alsoDefines = presetExtensionsSupportedBy(earlier),
                     .texts = {{.file = "src/modules/module_presets/texts/presets_keyed_texts.inc",
                                .rows = presetsKeyedTextTable(),
                                .sentenceKeys = PresetTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::module_presets
