// The typed ids the project finance module owns, in the form of src/core/ids.h: checked once where their
// text enters (a reply) and passed on as they are. The project and organization are the shared ids.
//
//   const std::optional<talvaris::project_finance::ProjectMaterialId> material =
//   talvaris::project_finance::ProjectMaterialId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris::project_finance {

struct ProjectMaterialIdTag;
struct ProjectMaterialEventIdTag;

// One material line of a project.
using ProjectMaterialId = TypedId<ProjectMaterialIdTag>;
// One recorded delivery or consumption of a material.
using ProjectMaterialEventId = TypedId<ProjectMaterialEventIdTag>;

}  // namespace talvaris::project_finance
