// The typed ids the customer card owns, in the form of src/core/ids.h: read once from the card's reply and
// passed on as they are.
//
//   const talvaris::customers::CustomerCardEntryId id =
//   talvaris::customers::CustomerCardEntryId::require(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris::customers {

struct CustomerCardEntryIdTag;

// One contact, address or activity of a customer card.
using CustomerCardEntryId = TypedId<CustomerCardEntryIdTag>;

}  // namespace talvaris::customers
