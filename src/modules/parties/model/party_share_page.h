// Read shares of an account party card: one recipient (PartyShareGrant) and a page of them with its
// cursor, as the backend lists them for the owner.
//
//   talvaris::parties::PartySharePage page = talvaris::parties::PartySharePage::parse(reply, partyId);  //
//   kit::FormatError
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/parties/model/party_ids.h"

namespace talvaris::parties {

struct PartyShareGrant {
  ProfileId recipientProfileId;
  PartyId recipientPartyId;
  std::optional<kit::DateTime> grantedAt{};  // as sent
};

struct PartySharePage {
  std::vector<PartyShareGrant> grants{};  // at most 30, recipient ids unique
  bool hasMore = false;
  std::optional<ProfileId> nextRecipientId{};  // the last grant's recipient when hasMore

  static PartySharePage parse(const kit::Json& value, const PartyId& expectedPartyId);
};

}  // namespace talvaris::parties
