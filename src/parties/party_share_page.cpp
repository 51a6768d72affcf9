// The share page's strict reader.
#include "src/parties/party_share_page.h"

#include <set>

#include "kit/core/errors.h"
#include "src/parties/party_model.h"

namespace talvaris {

namespace {

// Turns one JSON page of share grants into a PartySharePage, or throws kit::FormatError, so a
// partly read page is never returned. The page fields are checked first, then the grants, and the
// cursor last because it is compared with the last grant read. A null date passes as no date.
std::optional<kit::DateTime> shareDate(const kit::Json& value) {
  if (value.isNull()) return std::nullopt;
  std::optional<kit::DateTime> parsed =
      value.isString() ? kit::tryParseIso8601(value.asString()) : std::nullopt;
  if (!parsed) throw kit::FormatError("Invalid share date");
  return parsed;
}

}  // namespace

PartySharePage PartySharePage::parse(const kit::Json& value, const std::string& expectedPartyId) {
  const kit::Json& grants = value["grants"];
  if (!value.isObject() || !(value["schemaVersion"].isInteger() && value["schemaVersion"] == kit::Json(1)) ||
      value["partyId"] != kit::Json(expectedPartyId) || !grants.isArray() || grants.size() > 30 ||
      !value["hasMore"].isBool() || !value.contains("nextRecipientId")) {
    throw kit::FormatError("Invalid share projection");
  }
  PartySharePage page;
  std::set<std::string> seen;
  for (const kit::Json& grant : grants.elements()) {
    const kit::Json& profile = grant["recipientProfileId"];
    const kit::Json& party = grant["recipientPartyId"];
    // Both date keys have to be present even when null. The insert into seen rejects a second
    // grant for the same profile id.
    if (!grant.isObject() || !profile.isString() || !isPartyUuid(profile.asString()) || !party.isString() ||
        !isPartyUuid(party.asString()) || !grant.contains("grantedAt") || !grant.contains("expiresAt") ||
        !seen.insert(std::string(profile.asString())).second) {
      throw kit::FormatError("Invalid share recipient");
    }
    PartyShareGrant entry{std::string(profile.asString()), std::string(party.asString()),
                          shareDate(grant["grantedAt"])};
    // Called for its check alone: a malformed expiry fails the page, and the parsed date is
    // dropped.
    shareDate(grant["expiresAt"]);
    page.grants.push_back(std::move(entry));
  }
  page.hasMore = value["hasMore"].asBool();
  const kit::Json& next = value["nextRecipientId"];
  if (page.hasMore) {
    // After grants for A and then B the cursor has to be B; an empty page cannot claim more.
    if (page.grants.empty() || next != kit::Json(page.grants.back().recipientProfileId)) {
      throw kit::FormatError("Invalid share cursor");
    }
    page.nextRecipientId = std::string(next.asString());
  } else if (!next.isNull()) {
    throw kit::FormatError("Invalid share cursor");
  }
  return page;
}

}  // namespace talvaris
