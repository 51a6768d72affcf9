// The typed ids of a person's purchases, in the form of src/core/ids.h: checked once where their text
// enters (a reply's row) and passed on as they are; the adapter writes them to the wire.
//
//   const std::optional<talvaris::PersonalOrderId> order = talvaris::PersonalOrderId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct PersonalOrderIdTag;
struct PersonalContractIdTag;
struct PersonalSkuVersionIdTag;

// A person's order of a tool offer or a credit pack.
using PersonalOrderId = TypedId<PersonalOrderIdTag>;
// A person's renewing purchase.
using PersonalContractId = TypedId<PersonalContractIdTag>;
// The version of a tool offer or credit pack a person orders.
using PersonalSkuVersionId = TypedId<PersonalSkuVersionIdTag>;

}  // namespace talvaris
