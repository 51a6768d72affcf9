// The typed id the rentals module owns, in the form of src/core/ids.h: checked once where its text enters
// (a reply, a choice) and passed on as it is.
//
//   const talvaris::rentals::RentalId rental = talvaris::rentals::RentalId::require(text, "rentalId");
#pragma once

#include "src/core/ids.h"

namespace talvaris::rentals {

struct RentalIdTag;

// One rental of an organization's resource.
using RentalId = TypedId<RentalIdTag>;

}  // namespace talvaris::rentals
