// The typed id the project parts module owns, in the form of src/core/ids.h: checked once where its text
// enters (a reply) and passed on as it is. The part's own id (ProjectPartId) is in src/core/ids.h.
//
//   const talvaris::PartResultId id = candidate.resultId;
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct PartResultIdTag;

// A finished result of a part-designing tool, offered for reuse as a part's output.
using PartResultId = TypedId<PartResultIdTag>;

}  // namespace talvaris
