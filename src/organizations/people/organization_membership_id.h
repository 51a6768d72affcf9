// The typed id of a membership (one person's place in one organization), in the form of src/core/ids.h:
// read once where its text enters (the people list, a replacement's reply) and passed on as it is.
//
//   const std::optional<talvaris::OrganizationMembershipId> id =
//   talvaris::OrganizationMembershipId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct OrganizationMembershipIdTag;

using OrganizationMembershipId = TypedId<OrganizationMembershipIdTag>;

}  // namespace talvaris
