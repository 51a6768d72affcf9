// The scripted party directory.
#include "src/modules/parties/testing/fake_party_directory.h"

#include "kit/core/errors.h"

namespace talvaris::parties::testing {

namespace {

// Answers the directory's operations in one pattern: record what the fake keeps for the call, if
// anything, then pass the arguments to the test's handler, or return the failed future built here
// when no handler is set. The failure travels in the future rather than as a throw, so the code
// under test meets it where it awaits. Where a call is recorded, that comes first, so an
// unscripted call still leaves its trace. With no onGet, for example, get fails with
// "FakePartyDirectory: get is not scripted".
template <class T>
kit::Future<T> unscripted(const char* operation) {
  return kit::Future<T>::failed(std::make_exception_ptr(
      kit::StateError(std::string("FakePartyDirectory: ") + operation + " is not scripted")));
}

}  // namespace

// Keeps no record or count of its own, so a test that wants to know how often it was called has to
// count in its handler.
kit::Future<PartyProjection> FakePartyDirectory::get(std::optional<OrganizationId> organizationId,
                                                     PartyRef ref) {
  if (!onGet) return unscripted<PartyProjection>("get");
  return onGet(std::move(organizationId), std::move(ref));
}

// The organization is neither recorded nor passed to the handler, so a test cannot see here which
// one was asked for.
kit::Future<std::vector<PartyProjection>> FakePartyDirectory::findVisible(
    PartyKind kind, std::optional<OrganizationId>, std::string query, std::optional<PartyId> afterPartyId) {
  searches.push_back({kind, std::move(query), std::move(afterPartyId)});
  if (!onFindVisible) return unscripted<std::vector<PartyProjection>>("findVisible");
  // The query and the cursor were moved into the record above, so the handler has to read them
  // from there and not from the parameters.
  return onFindVisible(searches.back());
}

kit::Future<PartyProjection> FakePartyDirectory::getMyAccountParty() {
  if (!onGetMyAccountParty) return unscripted<PartyProjection>("getMyAccountParty");
  return onGetMyAccountParty();
}
kit::Future<PartySharePage> FakePartyDirectory::shares(PartyId partyId, std::optional<ProfileId> after) {
  // Copied, not moved, because the handler still receives the cursor below.
  shareCursors.push_back(after);
  if (!onShares) return unscripted<PartySharePage>("shares");
  return onShares(std::move(partyId), std::move(after));
}
kit::Future<PartyShareToken> FakePartyDirectory::createShare(PartyId partyId) {
  if (!onCreateShare) return unscripted<PartyShareToken>("createShare");
  return onCreateShare(std::move(partyId));
}
kit::Future<void> FakePartyDirectory::revokeShare(PartyId partyId, ProfileId recipientProfileId) {
  if (!onRevokeShare) return unscripted<void>("revokeShare");
  return onRevokeShare(std::move(partyId), std::move(recipientProfileId));
}
kit::Future<void> FakePartyDirectory::revokeIssuedShare(std::string token) {
  if (!onRevokeIssuedShare) return unscripted<void>("revokeIssuedShare");
  return onRevokeIssuedShare(std::move(token));
}
kit::Future<PartyProjection> FakePartyDirectory::acceptShare(std::string token) {
  if (!onAcceptShare) return unscripted<PartyProjection>("acceptShare");
  return onAcceptShare(std::move(token));
}
kit::Future<PartyIdentityVerification> FakePartyDirectory::identityVerification(std::optional<OrganizationId>,
                                                                                PartyRef ref) {
  // Counted before the handler is looked up, so a read that fails as unscripted counts too.
  ++identityReads;
  if (!onIdentityVerification) return unscripted<PartyIdentityVerification>("identityVerification");
  return onIdentityVerification(std::move(ref));
}
kit::Future<PartyProfileLinkAccess> FakePartyDirectory::profileLinkAccess(std::optional<OrganizationId>,
                                                                          PartyId partyId) {
  ++accessReads;
  if (!onProfileLinkAccess) return unscripted<PartyProfileLinkAccess>("profileLinkAccess");
  return onProfileLinkAccess(std::move(partyId));
}
kit::Future<PartyProfileLinkPage> FakePartyDirectory::profileLinkRequests(
    std::optional<PartyClaimId> afterId) {
  if (!onProfileLinkRequests) return unscripted<PartyProfileLinkPage>("profileLinkRequests");
  return onProfileLinkRequests(std::move(afterId));
}
kit::Future<PartyProfileLinkIssue> FakePartyDirectory::issueProfileLink(std::optional<OrganizationId>,
                                                                        PartyRef ref, std::string requestId) {
  // An issue carries no claim id, hence the nullopt. Of the party reference only the revision is
  // kept, so the record does not tell which party was meant.
  linkWrites.push_back({"issue", std::nullopt, ref.revision(), std::move(requestId)});
  if (!onIssueProfileLink) return unscripted<PartyProfileLinkIssue>("issueProfileLink");
  return onIssueProfileLink(linkWrites.back());
}
kit::Future<PartyProfileLink> FakePartyDirectory::requestProfileLink(PartyRef, PartyClaimId claimId,
                                                                     PartyRef partyRef, std::string requestId,
                                                                     std::string token) {
  // The revision is that of partyRef, the second reference; the first one is ignored. With
  // partyRef at revision 4 the record reads "request", the claim id, 4 and the request id. The
  // token has no place in the record and goes to the handler alone.
  linkWrites.push_back({"request", std::move(claimId), partyRef.revision(), std::move(requestId)});
  if (!onRequestProfileLink) return unscripted<PartyProfileLink>("requestProfileLink");
  return onRequestProfileLink(linkWrites.back(), std::move(token));
}
kit::Future<PartyProfileLink> FakePartyDirectory::decideProfileLink(PartyClaimId claimId,
                                                                    std::string decision,
                                                                    std::int64_t expectedRevision,
                                                                    std::string requestId) {
  // The decision text itself becomes the operation, and the revision is the one the caller
  // expects, not one read from a reference.
  linkWrites.push_back({std::move(decision), std::move(claimId), expectedRevision, std::move(requestId)});
  if (!onDecideProfileLink) return unscripted<PartyProfileLink>("decideProfileLink");
  return onDecideProfileLink(linkWrites.back());
}
kit::Future<PartyProfileLinkPreview> FakePartyDirectory::previewProfileLink(std::string token) {
  if (!onPreviewProfileLink) return unscripted<PartyProfileLinkPreview>("previewProfileLink");
  return onPreviewProfileLink(std::move(token));
}

kit::Future<PartyRegistryState> FakePartyDirectory::registryState(
    std::optional<OrganizationId> organizationId, PartyRef ref) {
  ++registryStateReads;
  if (!onRegistryState) return unscripted<PartyRegistryState>("registryState");
  return onRegistryState(std::move(organizationId), std::move(ref));
}

kit::Future<PartyProjection> FakePartyDirectory::resolveRegistryConflict(PartyConflictId conflictId,
                                                                         PartyRef ref, std::string requestId,
                                                                         bool useCompetingRecord) {
  // The arguments are moved into the record, so code added below this line has to read them from
  // resolutions.back().
  resolutions.push_back({std::move(conflictId), std::move(ref), std::move(requestId), useCompetingRecord});
  if (!onResolve) return unscripted<PartyProjection>("resolveRegistryConflict");
  return onResolve(resolutions.back());
}

}  // namespace talvaris::parties::testing
