// Whether a part can be opened again in the sheet-metal tool: a part without output always (it is
// designed from a blank sheet), otherwise only a sheet-metal result that carries its sheet specification
// (version 1: `specification`; version 2: `sourceData` of kind "sheet_specification"). The product binds
// it as the tool-editor test of the parts section.
//
//   const bool editable = talvaris::project_parts::canEditProjectPartInSheet(part);
#pragma once

#include "src/modules/project_parts/model/project_part.h"

namespace talvaris::project_parts {

bool canEditProjectPartInSheet(const ProjectPart& part);

}  // namespace talvaris::project_parts
