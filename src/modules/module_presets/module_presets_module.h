// The module presets' entry: the compiled presets (service CMMS, equipment rental), each offered once the
// product has every module it names, and the durable preset catalogue's text table.
#pragma once

#include <memory>
#include <vector>

#include "src/module_entry/module_entry.h"

namespace talvaris {
class TalvarisExtension;
}  // namespace talvaris

namespace talvaris::module_presets {

// The compiled presets' extensions whose every dependency is an extension of `modules`, in preset order:
// a preset is offered only once the product has all of its modules.
std::vector<std::shared_ptr<const TalvarisExtension>> presetExtensionsSupportedBy(
    const std::vector<ModuleEntry>& modules);

// The entry, over the product's entries before it (`earlier`): the presets they can carry.
ModuleEntry moduleEntry(const std::vector<ModuleEntry>& earlier);

}  // namespace talvaris::module_presets
