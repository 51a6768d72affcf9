// The project parts module's entry: one SupabaseProjectPartStore over the backend client bound as the part
// store and the CAD comparator, the result source over the same client guarded by scopeRecordIsCurrent,
// the sheet-metal editing test as the tool-editor test, the native save dialog as the part-file saver,
// and the project page's "project_parts" section (module projects, sort order 175). The part-designing
// tool's creator stays unbound here: its tool binds projectPartCreatorProvider.
#pragma once

#include <memory>

#include "src/module_entry/module_entry.h"
#include "src/modules/project_parts/logic/project_parts_providers.h"
#include "src/modules/projects/ui/project_details_sections.h"

namespace kit {
class FilePicker;
}

namespace talvaris::project_parts {

ModuleEntry moduleEntry();

// Saves through the native save dialog: the file's safe name suggested, its extension offered; a
// cancelled dialog saves nothing and is no failure.
ProjectPartFileSaver nativePartFileSaver(std::shared_ptr<kit::FilePicker> picker);

// The project page's "project_parts" section.
projects::ProjectDetailsSection projectPartsDetailsSection();

}  // namespace talvaris::project_parts
