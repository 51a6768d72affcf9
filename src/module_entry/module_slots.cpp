// The slot contributions' provider.
#include "src/module_entry/module_slots.h"

namespace talvaris {

const kit::Provider<std::shared_ptr<const ModuleSlotContributions>> moduleSlotContributionsProvider(
    [](kit::Ref&) { return std::make_shared<const ModuleSlotContributions>(); });

}  // namespace talvaris
