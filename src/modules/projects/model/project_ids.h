// The typed ids the projects module owns, in the form of src/core/ids.h: checked once where their text
// enters (a reply, a route, a user's choice) and passed on as they are. A project's own id is the shared
// ProjectId.
//
//   const std::optional<talvaris::projects::ProjectWorkItemId> stage =
//       talvaris::projects::ProjectWorkItemId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris::projects {

struct ProjectCategoryIdTag;
struct ProjectWorkItemIdTag;
struct ProjectSpecialtyIdTag;

// A category an organization made for its projects.
using ProjectCategoryId = TypedId<ProjectCategoryIdTag>;
using ProjectCategorySharedId = TypedSharedId<ProjectCategoryIdTag>;
// A stage or task of a project's work plan (a stage's id is also the stage a task is filed under).
using ProjectWorkItemId = TypedId<ProjectWorkItemIdTag>;
// One activity (specialty) of a project.
using ProjectSpecialtyId = TypedId<ProjectSpecialtyIdTag>;

}  // namespace talvaris::projects
