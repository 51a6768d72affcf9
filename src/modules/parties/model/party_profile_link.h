// Profile links (claims): an organization's person card that the person links to their own account.
// The claim, what the acting user may do with a card, a page of the user's claims, the preview of a
// linking code, and the failure kinds the backend's refusals map to.
//
//   talvaris::parties::PartyProfileLink claim = talvaris::parties::PartyProfileLink::parse(reply);   //
//   kit::FormatError
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

enum class PartyProfileLinkState { issued, pending, approved, rejected, cancelled, expired };

std::string_view partyProfileLinkStateName(PartyProfileLinkState state);
std::optional<PartyProfileLinkState> partyProfileLinkStateFromName(std::string_view name);

struct PartyProfileLink {
  PartyClaimId claimId;
  std::int64_t revision = 1;
  PartyProfileLinkState state = PartyProfileLinkState::issued;
  PartyProjection party;                       // kind person
  std::optional<PartyProjection> recipient{};  // kind person; present when pending or approved
  kit::DateTime issuedExpiresAt{};             // as sent
  std::optional<kit::DateTime> consentExpiresAt{};
  bool recipientIsMe = false;
  bool issuerIsMe = false;

  static PartyProfileLink parse(const kit::Json& value);
};

struct PartyProfileLinkAccess {
  bool canIssue = false;
  bool canApprove = false;
  bool canCancel = false;
  std::optional<PartyProfileLink> claim{};

  static PartyProfileLinkAccess parse(const kit::Json& value, const PartyId& expectedPartyId);
};

struct PartyProfileLinkPage {
  std::vector<PartyProfileLink> claims{};  // at most 30, ids unique
  bool hasMore = false;
  std::optional<PartyClaimId> nextId{};  // the last claim's id when hasMore

  static PartyProfileLinkPage parse(const kit::Json& value);
};

struct PartyProfileLinkPreview {
  PartyProfileLink claim;        // issued
  PartyProjection accountParty;  // the acting user's own account party
  bool eligible = false;

  static PartyProfileLinkPreview parse(const kit::Json& value);
};

enum class PartyProfileLinkFailureKind { unavailable, changed, conflict, unconfirmed };

std::string_view partyProfileLinkFailureKindName(PartyProfileLinkFailureKind kind);

class PartyProfileLinkFailure : public kit::Error {
 public:
  explicit PartyProfileLinkFailure(PartyProfileLinkFailureKind kind)
      : kit::Error(std::string(partyProfileLinkFailureKindName(kind))), kind_(kind) {}
  PartyProfileLinkFailureKind kind() const { return kind_; }

 private:
  PartyProfileLinkFailureKind kind_;
};

}  // namespace talvaris::parties
