// The typed ids parties own, in the form of src/core/ids.h: a party card, a profile link (claim) and a
// registry conflict. Each is a party UUID (see isPartyUuid), kept as given and compared exactly; the text
// is checked once where it enters (a reply, a cursor) by `partyUuidId`.
//
//   const std::optional<talvaris::PartyClaimId> claim = talvaris::partyUuidId<talvaris::PartyClaimId>(text);
#pragma once

#include <optional>
#include <string_view>

#include "src/core/ids.h"

namespace talvaris {

struct PartyIdTag;
struct PartyClaimIdTag;
struct PartyConflictIdTag;

using PartyId = TypedId<PartyIdTag>;
using PartyClaimId = TypedId<PartyClaimIdTag>;
using PartyConflictId = TypedId<PartyConflictIdTag>;

// A party or claim id: a UUID of versions 1-8 and the RFC variant, hex digits in either case.
bool isPartyUuid(std::string_view text);

// The id of an exact party UUID text (no padding, versions 1-8, the RFC variant); none for anything else.
template <class Id>
std::optional<Id> partyUuidId(std::string_view text) {
  if (!isPartyUuid(text)) return std::nullopt;
  return Id::from(text);
}

}  // namespace talvaris
