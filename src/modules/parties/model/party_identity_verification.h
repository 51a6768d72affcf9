// The identity-verification state of a person party as the backend reports it. No verification provider
// is connected yet, so every accepted reply says "not available" and why.
//
//   auto v = talvaris::parties::PartyIdentityVerification::parse(reply, ref);   // kit::FormatError
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

enum class PartyIdentityVerificationStatus {
  unavailable,
  pending,
  verified,
  reviewRequired,
  revoked,
  expired
};

// The member names, except "review_required".
std::string_view partyIdentityVerificationStatusWire(PartyIdentityVerificationStatus status);

struct PartyIdentityVerification {
  bool accountLinked = false;
  PartyIdentityVerificationStatus status = PartyIdentityVerificationStatus::unavailable;
  std::string unavailableReason{};               // "provider_not_configured" or "provider_flow_not_connected"
  std::optional<kit::DateTime> verifiedUntil{};  // exactly when verified

  static PartyIdentityVerification parse(const kit::Json& value, const PartyRef& expected);
};

}  // namespace talvaris::parties
