// The typed ids the workforce module owns, in the form of src/core/ids.h: checked once where their text
// enters (a reply, a route, a choice) and passed on as they are.
//
//   const talvaris::workforce::WorkerId worker = talvaris::workforce::WorkerId::require(text, "workerId");
#pragma once

#include "src/core/ids.h"

namespace talvaris::workforce {

struct WorkerIdTag;
struct WorkforceAssignmentIdTag;
struct WorkforceTimeEntryIdTag;

// A worker card of an organization's workforce.
using WorkerId = TypedId<WorkerIdTag>;
// A worker's assignment to a day's work.
using WorkforceAssignmentId = TypedId<WorkforceAssignmentIdTag>;
// A worker's reported time on one day.
using WorkforceTimeEntryId = TypedId<WorkforceTimeEntryIdTag>;

}  // namespace talvaris::workforce
