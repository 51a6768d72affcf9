// The typed id invitations own, in the form of src/core/ids.h: checked once where its text enters (a
// reply, a caller's text) and passed on as it is.
//
//   const std::optional<talvaris::InvitationId> id = talvaris::InvitationId::from(text);
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct InvitationIdTag;

// One access invitation (a row of access_invitations).
using InvitationId = TypedId<InvitationIdTag>;

}  // namespace talvaris
