// The typed ids the personal commerce module owns, in the form of src/core/ids.h: checked once where their
// text enters (a reply's row) and passed on as they are.
//
//   const std::optional<talvaris::PersonalOrderId> order = talvaris::PersonalOrderId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct PersonalOrderIdTag;
struct PersonalContractIdTag;
struct PersonalToolResultIdTag;
struct PersonalToolArtifactIdTag;

// A person's order of a tool offer or a credit pack.
using PersonalOrderId = TypedId<PersonalOrderIdTag>;
// A person's renewing purchase.
using PersonalContractId = TypedId<PersonalContractIdTag>;
// One stored result of a person's tool run (a history entry).
using PersonalToolResultId = TypedId<PersonalToolResultIdTag>;
// One file of a stored tool result.
using PersonalToolArtifactId = TypedId<PersonalToolArtifactIdTag>;

}  // namespace talvaris
