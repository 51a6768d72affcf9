// The share page's strict reader.
#include "src/modules/parties/model/party_share_page.h"

#include <set>

#include "kit/core/errors.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

namespace {

// Null means no date and is accepted; anything else must be an ISO 8601 string. Whether the key is
// present is for the caller to check.
std::optional<kit::DateTime> shareDate(const kit::Json& value) {
  if (value.isNull()) return std::nullopt;
  std::optional<kit::DateTime> parsed =
      value.isString() ? kit::tryParseIso8601(value.asString()) : std::nullopt;
  if (!parsed) throw kit::FormatError("Invalid share date");
  return parsed;
}

}  // namespace

// Checks the page frame first, then each grant, then the cursor. The nextRecipientId key must be
// present even when its value is null.
PartySharePage PartySharePage::parse(const kit::Json& value, const PartyId& expectedPartyId) {
  const kit::Json& grants = value["grants"];
  if (!value.isObject() || !(value["schemaVersion"].isInteger() && value["schemaVersion"] == kit::Json(1)) ||
      value["partyId"] != kit::Json(expectedPartyId.value()) || !grants.isArray() || grants.size() > 30 ||
      !value["hasMore"].isBool() || !value.contains("nextRecipientId")) {
    throw kit::FormatError("Invalid share projection");
  }
  PartySharePage page;
  std::set<ProfileId> seen;
  for (const kit::Json& grant : grants.elements()) {
    const kit::Json& profile = grant["recipientProfileId"];
    const kit::Json& party = grant["recipientPartyId"];
    std::optional<ProfileId> recipient =
        profile.isString() ? partyUuidId<ProfileId>(profile.asString()) : std::nullopt;
    std::optional<PartyId> recipientParty =
        party.isString() ? partyUuidId<PartyId>(party.asString()) : std::nullopt;
    // The insert stays last because it dereferences recipient, which the earlier tests have shown
    // to be set. It yields false for a repeated recipient, which refuses the page.
    if (!grant.isObject() || !recipient || !recipientParty || !grant.contains("grantedAt") ||
        !grant.contains("expiresAt") || !seen.insert(*recipient).second) {
      throw kit::FormatError("Invalid share recipient");
    }
    PartyShareGrant entry{std::move(*recipient), std::move(*recipientParty), shareDate(grant["grantedAt"])};
    // Only checked: a malformed expiry refuses the page, but a valid one is not kept.
    shareDate(grant["expiresAt"]);
    page.grants.push_back(std::move(entry));
  }
  page.hasMore = value["hasMore"].asBool();
  const kit::Json& next = value["nextRecipientId"];
  if (page.hasMore) {
    // With grants A and B and more to come, the cursor must be B. An empty page cannot claim more.
    if (page.grants.empty() || next != kit::Json(page.grants.back().recipientProfileId.value())) {
      throw kit::FormatError("Invalid share cursor");
    }
    page.nextRecipientId = page.grants.back().recipientProfileId;
  } else if (!next.isNull()) {
    // On the last page any cursor other than null is refused.
    throw kit::FormatError("Invalid share cursor");
  }
  return page;
}

}  // namespace talvaris::parties
