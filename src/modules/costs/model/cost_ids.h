// The typed id the costs module owns, in the form of src/core/ids.h: checked once where its text enters (a
// reply, a choice) and passed on as it is.
//
//   const talvaris::costs::CostId cost = talvaris::costs::CostId::require(text, "costId");
#pragma once

#include "src/core/ids.h"

namespace talvaris::costs {

struct CostIdTag;

// One cost entry of an organization.
using CostId = TypedId<CostIdTag>;

}  // namespace talvaris::costs
