// The typed ids the service-history module owns, in the form of src/core/ids.h: checked once where their
// text enters (a reply) and passed on as they are.
//
//   const talvaris::ServiceHistoryEntryId entry = talvaris::rowId<talvaris::ServiceHistoryEntryId>(row, "id",
//   context);
#pragma once

#include "src/core/ids.h"

namespace talvaris {
struct ServiceHistoryEntryIdTag;
}  // namespace talvaris

namespace talvaris::service_history {

// One event in a device's service history.
using ServiceHistoryEntryId = TypedId<ServiceHistoryEntryIdTag>;

}  // namespace talvaris::service_history
