// The typed ids the project documents module owns, in the form of src/core/ids.h: checked once where
// their text enters (a reply) and passed on as they are. The project and organization are the shared ids.
//
//   const std::optional<talvaris::project_documents::ProjectDocumentId> document =
//   talvaris::project_documents::ProjectDocumentId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris::project_documents {

struct ProjectDocumentIdTag;

// One document (with its versions) filed under a project.
using ProjectDocumentId = TypedId<ProjectDocumentIdTag>;

}  // namespace talvaris::project_documents
