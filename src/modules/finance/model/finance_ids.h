// The typed ids finance owns: a document held with an invoicing provider and a provider connection, read
// from the records' checked finance UUIDs.
#pragma once

#include "src/core/ids.h"

namespace talvaris::finance {

struct FinanceDocumentIdTag;
struct FinanceConnectionIdTag;

using FinanceDocumentId = TypedId<FinanceDocumentIdTag>;
using FinanceConnectionId = TypedId<FinanceConnectionIdTag>;

}  // namespace talvaris::finance
