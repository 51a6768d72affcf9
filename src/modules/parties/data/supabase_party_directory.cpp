// The party directory's RPCs, reply checks and error tables.
#include "src/modules/parties/data/supabase_party_directory.h"

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"

namespace talvaris::parties {

namespace {

// Each directory operation builds a JSON parameter object, awaits one RPC and turns the reply into
// a typed value or nothing. Profile-link and registry operations go through profileLinkRpc and
// registryRpc, which translate backend refusals into the two domain failures; the others call the
// client directly and let its errors through. Reply checks run after those wrappers have returned,
// so a malformed or mismatched reply stays a kit::FormatError and is not mistaken for a refusal.
// Optional ids travel as JSON null when absent. The operations share only the client pointer, so
// they need no particular order among themselves.
template <class Id>
kit::Json orNull(const std::optional<Id>& id) {
  return id ? kit::Json(id->value()) : kit::Json();
}

// Only the outer shape is judged here: null, an array or text gives "Party unavailable", while a
// defect inside an object surfaces as the projection's own error.
PartyProjection partyRead(const kit::Json& reply) {
  if (!reply.isObject()) throw kit::FormatError("Party unavailable");
  return PartyProjection::fromJson(reply);
}

// The length test comes first, which keeps the offset into text within range. With prefix "pc1_"
// and 64 digits the text must have exactly 68 characters; upper-case A to F is refused.
bool matches(std::string_view text, std::string_view prefix, std::size_t hexDigits) {
  if (text.size() != prefix.size() + hexDigits || text.substr(0, prefix.size()) != prefix) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(prefix.size()), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The RPC's raw reply; a database refusal becomes the profile-link failure of its code.
kit::Future<kit::Json> profileLinkRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                      kit::Json params) {
  // The await sits inside the try so that a failure delivered on resumption still reaches the
  // handler. The parameters are taken by value and live in this coroutine's frame, which lets
  // callers pass client_ without a local copy.
  try {
    co_return co_await client->rpc(std::move(name), std::move(params));
  } catch (const kit::backend::BackendError& error) {
    // Only the mapped kind travels on; the backend's own code and text are dropped.
    throw PartyProfileLinkFailure(partyProfileLinkFailureKindForCode(error.code()));
  }
}

// The RPC's raw reply; refusals become registry failures, anything else passes unchanged.
kit::Future<kit::Json> registryRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                   kit::Json params) {
  // Two sources of refusal need two readings: a database error has a code to look up in a table,
  // while a function error brings its registry code inside its details.
  try {
    co_return co_await client->rpc(std::move(name), std::move(params));
  } catch (const kit::backend::BackendError& error) {
    throw PartyRegistryFailure(partyRegistryCodeForDatabaseCode(error.code()));
  } catch (const kit::backend::FunctionError& error) {
    throw PartyRegistryFailure(partyRegistryCodeForFunctionDetails(error.details()));
  }
}

}  // namespace

// The codes are PostgreSQL error codes compared as text. Two of them share the kind changed, and
// one without an entry, such as "P0001", ends as unconfirmed.
PartyProfileLinkFailureKind partyProfileLinkFailureKindForCode(const std::string& code) {
  if (code == "42501") return PartyProfileLinkFailureKind::unavailable;
  if (code == "40001" || code == "22023") return PartyProfileLinkFailureKind::changed;
  if (code == "55000") return PartyProfileLinkFailureKind::conflict;
  return PartyProfileLinkFailureKind::unconfirmed;
}

// Differs from the profile-link table for the same codes: "22023" is an invalid query here but a
// change there, and "55000" has no entry, so it becomes REGISTRY_UNAVAILABLE.
std::string partyRegistryCodeForDatabaseCode(const std::string& code) {
  if (code == "42501") return "REGISTRY_ACCESS_DENIED";
  if (code == "40001") return "REGISTRY_REVISION_CONFLICT";
  if (code == "P0001") return "REGISTRY_RATE_LIMITED";
  if (code == "22023") return "REGISTRY_QUERY_INVALID";
  return "REGISTRY_UNAVAILABLE";
}

std::string partyRegistryCodeForFunctionDetails(const kit::Json& details) {
  // Read before details is known to be an object, so this lookup must tolerate other kinds; the
  // isObject test below then decides whether the value counts.
  const kit::Json& code = details["code"];
  // Any text code is forwarded as it is. Narrowing it to the known codes is left to
  // PartyRegistryFailure, which turns "GUS_DOWN" into REGISTRY_UNAVAILABLE.
  return details.isObject() && code.isString() ? std::string(code.asString()) : "REGISTRY_UNAVAILABLE";
}

kit::Future<PartyProjection> SupabasePartyDirectory::get(std::optional<OrganizationId> organizationId,
                                                         PartyRef ref) {
  // The frame keeps its own reference to the client, so the call in flight does not rely on the
  // directory staying alive.
  auto client = client_;
  // The order of the set calls is the order of the members on the wire, and the tests compare that
  // text exactly.
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", ref.id().value())
                         .set("revision_input", ref.revision())
                         .set("organization_id_input", orNull(organizationId))
                         .build();
  const kit::Json reply = co_await client->rpc("get_my_party_projection", std::move(params));
  PartyProjection party = partyRead(reply);
  // Compares id and revision together: a request for revision 3 answered with revision 4 fails,
  // and so does another party at revision 3.
  if (!(party.ref == ref)) throw kit::FormatError("Party revision mismatch");
  co_return party;
}

kit::Future<std::vector<PartyProjection>> SupabasePartyDirectory::findVisible(
    PartyKind kind, std::optional<OrganizationId> organizationId, std::string query,
    std::optional<PartyId> afterPartyId) {
  auto client = client_;
  kit::Json params = kit::JsonObjectBuilder()
                         .set("query_input", query)
                         .set("kind_input", partyKindName(kind))
                         .set("organization_id_input", orNull(organizationId))
                         .set("after_id_input", orNull(afterPartyId))
                         .build();
  const kit::Json reply = co_await client->rpc("find_my_visible_parties", std::move(params));
  // An oversized page is refused whole, not cut: 30 parties pass, 31 throw. An empty array is a
  // valid result and gives an empty vector.
  if (!reply.isArray() || reply.size() > 30) throw kit::FormatError("Invalid party search");
  std::vector<PartyProjection> parties;
  parties.reserve(reply.size());
  // One unreadable element fails the entire search, so callers never receive a partial page; the
  // backend's order is kept.
  for (const kit::Json& element : reply.elements()) parties.push_back(partyRead(element));
  co_return parties;
}

kit::Future<PartyProjection> SupabasePartyDirectory::getMyAccountParty() {
  auto client = client_;
  // The RPC takes no arguments, but an empty object is still built and sent as its parameters.
  kit::Json params = kit::JsonObjectBuilder().build();
  const kit::Json reply = co_await client->rpc("get_my_account_party", std::move(params));
  // The caller names no party in advance, so there is no reference to compare with and only the
  // form is checked.
  co_return partyRead(reply);
}

kit::Future<PartySharePage> SupabasePartyDirectory::shares(PartyId partyId,
                                                           std::optional<ProfileId> afterRecipient) {
  auto client = client_;
  // This method has no organization argument, so organization_id_input is sent as an explicit
  // null.
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", partyId.value())
                         .set("organization_id_input", kit::Json())
                         .set("after_recipient_input", orNull(afterRecipient))
                         .build();
  const kit::Json reply = co_await client->rpc("get_my_party_shares", std::move(params));
  // Passing partyId lets the parser refuse a page that belongs to another party.
  co_return PartySharePage::parse(reply, partyId);
}

kit::Future<PartyShareToken> SupabasePartyDirectory::createShare(PartyId partyId) {
  auto client = client_;
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", partyId.value())
                         .set("organization_id_input", kit::Json())
                         .build();
  const kit::Json reply = co_await client->rpc("create_my_party_share", std::move(params));
  const kit::Json& token = reply["token"];
  const kit::Json& expires = reply["expiresInSeconds"];
  // The order of the tests matters: each kind is confirmed before asString or asInt reads the
  // value. The token must be 64 lower-case hex digits without a prefix, and the lifetime an
  // integer from 1 to 900, so 900 passes while 0 and 901 are refused.
  if (!reply.isObject() || !token.isString() || !matches(token.asString(), "", 64) ||
      expires.kind() != kit::Json::Kind::integer || expires.asInt() < 1 || expires.asInt() > 900) {
    throw kit::FormatError("Invalid sharing response");
  }
  co_return PartyShareToken{expires.asInt(), std::string(token.asString())};
}

kit::Future<void> SupabasePartyDirectory::revokeShare(PartyId partyId, ProfileId recipientProfileId) {
  auto client = client_;
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", partyId.value())
                         .set("recipient_profile_id_input", recipientProfileId.value())
                         .set("organization_id_input", kit::Json())
                         .build();
  // The reply is not read; completing without an exception is the only confirmation the caller
  // gets.
  co_await client->rpc("revoke_my_party_share", std::move(params));
}

kit::Future<void> SupabasePartyDirectory::revokeIssuedShare(std::string token) {
  auto client = client_;
  // The token alone identifies the share, so no party or recipient is sent, unlike revokeShare.
  kit::Json params = kit::JsonObjectBuilder().set("token_input", token).build();
  co_await client->rpc("revoke_my_issued_party_share", std::move(params));
}

kit::Future<PartyProjection> SupabasePartyDirectory::acceptShare(std::string token) {
  auto client = client_;
  kit::Json params = kit::JsonObjectBuilder().set("token_input", token).build();
  const kit::Json reply = co_await client->rpc("accept_my_party_share", std::move(params));
  // The caller holds just a token and cannot say which party it stands for, so any well-formed
  // projection is accepted.
  co_return partyRead(reply);
}

kit::Future<PartyIdentityVerification> SupabasePartyDirectory::identityVerification(
    std::optional<OrganizationId> organizationId, PartyRef ref) {
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", ref.id().value())
                         .set("organization_id_input", orNull(organizationId))
                         .build();
  const kit::Json reply =
      co_await profileLinkRpc(client_, "get_my_party_identity_verification_state", std::move(params));
  // Only the party id was sent; the full reference goes to the parser, which checks that the reply
  // belongs to it.
  co_return PartyIdentityVerification::parse(reply, ref);
}

kit::Future<PartyProfileLinkAccess> SupabasePartyDirectory::profileLinkAccess(
    std::optional<OrganizationId> organizationId, PartyId partyId) {
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", partyId.value())
                         .set("organization_id_input", orNull(organizationId))
                         .build();
  const kit::Json reply =
      co_await profileLinkRpc(client_, "get_my_party_profile_link_state", std::move(params));
  // The requested id is handed over so that access rights reported for another party are refused
  // instead of returned.
  co_return PartyProfileLinkAccess::parse(reply, partyId);
}

kit::Future<PartyProfileLinkPage> SupabasePartyDirectory::profileLinkRequests(
    std::optional<PartyClaimId> afterId) {
  kit::Json params = kit::JsonObjectBuilder().set("after_id_input", orNull(afterId)).build();
  const kit::Json reply =
      co_await profileLinkRpc(client_, "get_my_party_profile_link_requests", std::move(params));
  // No id was asked for, so the page can only be checked against itself; for example, hasMore true
  // with a null nextId is refused.
  co_return PartyProfileLinkPage::parse(reply);
}

kit::Future<PartyProfileLinkIssue> SupabasePartyDirectory::issueProfileLink(
    std::optional<OrganizationId> organizationId, PartyRef ref, std::string requestId) {
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", ref.id().value())
                         .set("expected_party_revision_input", ref.revision())
                         .set("request_id_input", requestId)
                         .set("organization_id_input", orNull(organizationId))
                         .build();
  const kit::Json reply = co_await profileLinkRpc(client_, "issue_my_party_profile_link", std::move(params));
  // find gives a pointer, which keeps a token that is absent apart from one that is null: the
  // first is an error, the second a valid answer without a code.
  const kit::Json* token = reply.find("token");
  if (!reply.isObject() || token == nullptr ||
      !(token->isNull() || (token->isString() && matches(token->asString(), "pc1_", 64)))) {
    throw kit::FormatError("Invalid link issuance");
  }
  PartyProfileLink claim = PartyProfileLink::parse(reply);
  // Both id and revision must match, because the link was requested for that exact revision of the
  // party.
  if (!(claim.party.ref == ref)) throw kit::FormatError("Link issuance identity mismatch");
  // Stays empty when the token is null, so the caller gets the claim without a code to show.
  std::optional<std::string> code;
  if (token->isString()) code = std::string(token->asString());
  co_return PartyProfileLinkIssue{std::move(claim), std::move(code)};
}

kit::Future<PartyProfileLink> SupabasePartyDirectory::requestProfileLink(PartyRef accountPartyRef,
                                                                         PartyClaimId claimId,
                                                                         PartyRef partyRef,
                                                                         std::string requestId,
                                                                         std::string token) {
  // The shared party's id is not among the parameters, only its revision and the claim id; the
  // reply check below compares the whole reference.
  kit::Json params = kit::JsonObjectBuilder()
                         .set("token_input", token)
                         .set("expected_claim_id_input", claimId.value())
                         .set("expected_party_revision_input", partyRef.revision())
                         .set("expected_account_party_id_input", accountPartyRef.id().value())
                         .set("expected_account_party_revision_input", accountPartyRef.revision())
                         .set("request_id_input", requestId)
                         .build();
  const kit::Json reply =
      co_await profileLinkRpc(client_, "request_my_party_profile_link", std::move(params));
  PartyProfileLink claim = PartyProfileLink::parse(reply);
  // The recipient is optional, so its presence is tested before it is dereferenced. All conditions
  // must hold together: a reply with the right claim and parties but state issued is still a
  // mismatch.
  const bool accepted = claim.claimId == claimId && claim.party.ref == partyRef && claim.recipient &&
                        claim.recipient->ref == accountPartyRef && claim.recipientIsMe &&
                        claim.state == PartyProfileLinkState::pending;
  if (!accepted) throw kit::FormatError("Link consent response mismatch");
  co_return claim;
}

kit::Future<PartyProfileLink> SupabasePartyDirectory::decideProfileLink(PartyClaimId claimId,
                                                                        std::string decision,
                                                                        std::int64_t expectedRevision,
                                                                        std::string requestId) {
  // Holds the state that the decision must lead to; it serves both to reject unknown words before
  // sending and to check the answer.
  std::optional<PartyProfileLinkState> expected;
  if (decision == "approve") expected = PartyProfileLinkState::approved;
  if (decision == "reject") expected = PartyProfileLinkState::rejected;
  if (decision == "cancel") expected = PartyProfileLinkState::cancelled;
  // No answer can confirm an unknown decision, so it is never sent.
  if (!expected) throw kit::FormatError("Link decision response mismatch");
  kit::Json params = kit::JsonObjectBuilder()
                         .set("claim_id_input", claimId.value())
                         .set("expected_revision_input", expectedRevision)
                         .set("decision_input", decision)
                         .set("request_id_input", requestId)
                         .build();
  const kit::Json reply = co_await profileLinkRpc(client_, "decide_my_party_profile_link", std::move(params));
  PartyProfileLink claim = PartyProfileLink::parse(reply);
  // The revision must have risen, though not by exactly one: with expectedRevision 2 a reply at 3
  // or 4 passes, at 2 it fails. This tells a recorded decision from an unchanged claim.
  if (claim.claimId != claimId || claim.revision <= expectedRevision || claim.state != *expected) {
    throw kit::FormatError("Link decision response mismatch");
  }
  co_return claim;
}

kit::Future<PartyProfileLinkPreview> SupabasePartyDirectory::previewProfileLink(std::string token) {
  kit::Json params = kit::JsonObjectBuilder().set("token_input", token).build();
  const kit::Json reply =
      co_await profileLinkRpc(client_, "preview_my_party_profile_link", std::move(params));
  // The token is the only input, so there is no id to compare and the parser alone decides.
  co_return PartyProfileLinkPreview::parse(reply);
}

kit::Future<PartyRegistryState> SupabasePartyDirectory::registryState(
    std::optional<OrganizationId> organizationId, PartyRef ref) {
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", ref.id().value())
                         .set("organization_id_input", orNull(organizationId))
                         .build();
  const kit::Json reply = co_await registryRpc(client_, "get_my_party_registry_state", std::move(params));
  if (!reply.isObject()) throw kit::FormatError("Invalid registry response");
  // The revision of ref is not sent to the backend; it is used only here, when the state is read
  // against the reference.
  co_return PartyRegistryState::fromJson(reply, ref);
}

kit::Future<PartyProjection> SupabasePartyDirectory::resolveRegistryConflict(PartyConflictId conflictId,
                                                                             PartyRef ref,
                                                                             std::string requestId,
                                                                             bool useCompetingRecord) {
  kit::Json params = kit::JsonObjectBuilder()
                         .set("party_id_input", ref.id().value())
                         .set("conflict_id_input", conflictId.value())
                         .set("expected_revision_input", ref.revision())
                         .set("use_competing_record_input", useCompetingRecord)
                         .set("request_id_input", requestId)
                         .build();
  const kit::Json reply = co_await registryRpc(client_, "resolve_party_registry_conflict", std::move(params));
  PartyProjection party = partyRead(reply);
  // Only the id is compared, since resolving may produce a new revision: revision 3 sent and
  // revision 4 returned is a success.
  if (party.ref.id() != ref.id()) throw kit::FormatError("Registry identity mismatch");
  co_return party;
}

}  // namespace talvaris::parties
