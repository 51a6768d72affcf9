// The sheet parts module's entry.
#include "src/modules/sheet_parts/sheet_parts_module.h"

#include "src/modules/sheet_parts/ui/sheet_part_creator.h"

namespace talvaris::sheet_parts {

// The override list is built when rootOverrides is called, not when the entry is made, and the
// context is ignored.
ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "sheet_parts", .rootOverrides = [](const ModuleContext&) {
                       return std::vector<kit::Override>{sheetPartCreatorBinding()};
                     }};
}

}  // namespace talvaris::sheet_parts
