// The scripted party directory.
#include "src/parties/testing/fake_party_directory.h"

#include "kit/core/errors.h"

namespace talvaris::testing {

namespace {

// Stands in for the party directory in tests: a call goes to the handler the test has set, and
// without one it answers with a failed future that names the operation. The failure is a
// StateError held in the future, not thrown from the call, so the code under test meets it where
// it awaits. Searches, registry reads and conflict resolutions also leave a trace that a test can
// inspect afterwards.
template <class T>
kit::Future<T> unscripted(const char* operation) {
  return kit::Future<T>::failed(std::make_exception_ptr(
      kit::StateError(std::string("FakePartyDirectory: ") + operation + " is not scripted")));
}

}  // namespace

kit::Future<PartyProjection> FakePartyDirectory::get(std::optional<OrganizationId> organizationId,
                                                     PartyRef ref) {
  // The handler is looked up at call time, so a test can set or replace it between two calls.
  // Calls to get are not recorded.
  if (!onGet) return unscripted<PartyProjection>("get");
  return onGet(std::move(organizationId), std::move(ref));
}

kit::Future<std::vector<PartyProjection>> FakePartyDirectory::findVisible(
    PartyKind kind, std::optional<OrganizationId>, std::string query,
    std::optional<std::string> afterPartyId) {
  // Recorded before the handler check, so a search without a handler still shows up in searches.
  // The organization is not part of the record, so a test cannot tell from it which one was asked
  // for.
  searches.push_back({kind, std::move(query), std::move(afterPartyId)});
  if (!onFindVisible) return unscripted<std::vector<PartyProjection>>("findVisible");
  // The parameters have been moved from by now, so the handler is given the stored entry.
  return onFindVisible(searches.back());
}

// This and the operations down to previewProfileLink have no handler to set: they fail whatever
// the arguments are. A test that needs an answer from one of them has to add a handler first, as
// get has.
kit::Future<PartyProjection> FakePartyDirectory::getMyAccountParty() {
  return unscripted<PartyProjection>("getMyAccountParty");
}
kit::Future<PartySharePage> FakePartyDirectory::shares(std::string, std::optional<std::string>) {
  return unscripted<PartySharePage>("shares");
}
kit::Future<PartyShareToken> FakePartyDirectory::createShare(std::string) {
  return unscripted<PartyShareToken>("createShare");
}
kit::Future<void> FakePartyDirectory::revokeShare(std::string, std::string) {
  return unscripted<void>("revokeShare");
}
kit::Future<void> FakePartyDirectory::revokeIssuedShare(std::string) {
  return unscripted<void>("revokeIssuedShare");
}
kit::Future<PartyProjection> FakePartyDirectory::acceptShare(std::string) {
  return unscripted<PartyProjection>("acceptShare");
}
kit::Future<PartyIdentityVerification> FakePartyDirectory::identityVerification(std::optional<OrganizationId>,
                                                                                PartyRef) {
  return unscripted<PartyIdentityVerification>("identityVerification");
}
kit::Future<PartyProfileLinkAccess> FakePartyDirectory::profileLinkAccess(std::optional<OrganizationId>,
                                                                          std::string) {
  return unscripted<PartyProfileLinkAccess>("profileLinkAccess");
}
kit::Future<PartyProfileLinkPage> FakePartyDirectory::profileLinkRequests(std::optional<std::string>) {
  return unscripted<PartyProfileLinkPage>("profileLinkRequests");
}
kit::Future<PartyProfileLinkIssue> FakePartyDirectory::issueProfileLink(std::optional<OrganizationId>,
                                                                        PartyRef, std::string) {
  return unscripted<PartyProfileLinkIssue>("issueProfileLink");
}
kit::Future<PartyProfileLink> FakePartyDirectory::requestProfileLink(PartyRef, std::string, PartyRef,
                                                                     std::string, std::string) {
  return unscripted<PartyProfileLink>("requestProfileLink");
}
kit::Future<PartyProfileLink> FakePartyDirectory::decideProfileLink(std::string, std::string, std::int64_t,
                                                                    std::string) {
  return unscripted<PartyProfileLink>("decideProfileLink");
}
kit::Future<PartyProfileLinkPreview> FakePartyDirectory::previewProfileLink(std::string) {
  return unscripted<PartyProfileLinkPreview>("previewProfileLink");
}

kit::Future<PartyRegistryState> FakePartyDirectory::registryState(
    std::optional<OrganizationId> organizationId, PartyRef ref) {
  // Counts calls, not successes: two reads without a handler still bring it up by 2.
  ++registryStateReads;
  if (!onRegistryState) return unscripted<PartyRegistryState>("registryState");
  return onRegistryState(std::move(organizationId), std::move(ref));
}

kit::Future<PartyProjection> FakePartyDirectory::resolveRegistryConflict(std::string conflictId, PartyRef ref,
                                                                         std::string requestId,
                                                                         bool useCompetingRecord) {
  // Stored before the handler runs, so the request id and the chosen side can be checked even when
  // the resolution fails. Repeated calls with the same request id are each kept, in call order.
  resolutions.push_back({std::move(conflictId), std::move(ref), std::move(requestId), useCompetingRecord});
  if (!onResolve) return unscripted<PartyProjection>("resolveRegistryConflict");
  return onResolve(resolutions.back());
}

}  // namespace talvaris::testing
