// The typed id the project parts module owns, in the form of src/core/ids.h: checked once where its text
// enters (a reply) and passed on as it is.
//
//   const talvaris::ProjectPartId id = part.partId();
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct ProjectPartIdTag;
struct PartResultIdTag;

// One part of a project's parts list.
using ProjectPartId = TypedId<ProjectPartIdTag>;
// A finished result of a part-designing tool, offered for reuse as a part's output.
using PartResultId = TypedId<PartResultIdTag>;

}  // namespace talvaris
