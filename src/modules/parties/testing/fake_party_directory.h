// A scripted PartyDirectory for screen and search tests: each operation runs the test's handler (an
// unscripted one fails with a StateError naming it), and every call is recorded.
//
//   auto directory = std::make_shared<talvaris::parties::testing::FakePartyDirectory>();
//   directory->onRegistryState = [&](auto, auto) { return pending.future(); };
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "src/modules/parties/data/party_directory.h"

namespace talvaris::testing {}

namespace talvaris::parties::testing {

// The shared test helpers (ids, worlds, the party replies) read as parties::testing's own.
using namespace talvaris::testing;

// Lets a test script the directory's answers and inspect the calls afterwards. The std::function
// members are the script; the vectors and counters grow as calls arrive, and nothing here resets
// them, so a test that wants a fresh count clears them or compares with an earlier value. The
// three record structs are filled by position in the implementation, so reordering their fields
// changes what each one receives. Handlers for searches, link writes and resolutions are given the
// record itself, while the others take plain arguments.
struct RecordedResolution {
  PartyConflictId conflictId;
  PartyRef ref;
  std::string requestId;
  bool useCompetingRecord = false;
};

struct RecordedSearch {
  PartyKind kind = PartyKind::person;
  std::string query;
  // Holds the cursor as the caller passed it, so comparing successive records shows how far a
  // paged search has moved.
  std::optional<PartyId> afterPartyId;
};

// Issues, requests and decisions share this shape so that one list keeps their relative order. An
// issue for a party at revision 3 followed by a decision expecting revision 5 leaves two entries,
// with revisions 3 and 5.
struct RecordedLinkWrite {
  std::string operation;                // "issue", "request" or the decision
  std::optional<PartyClaimId> claimId;  // none for an issue
  // For an issue or a request this is the revision of the party reference; for a decision it is
  // the revision the caller expected.
  std::int64_t revision = 0;
  // Kept as passed, so a test can compare two entries to see whether a repeated write used the
  // same id.
  std::string requestId;
};

// A handler may be set or replaced between calls, because each call looks at the member afresh. An
// empty handler is a valid state and makes that operation fail through its future.
class FakePartyDirectory final : public PartyDirectory {
 public:
  std::function<kit::Future<PartyProjection>()> onGetMyAccountParty{};
  std::function<kit::Future<PartySharePage>(PartyId, std::optional<ProfileId>)> onShares{};
  std::function<kit::Future<PartyShareToken>(PartyId)> onCreateShare{};
  std::function<kit::Future<void>(PartyId, ProfileId)> onRevokeShare{};
  std::function<kit::Future<void>(std::string)> onRevokeIssuedShare{};
  std::function<kit::Future<PartyProjection>(std::string)> onAcceptShare{};
  // Takes only the reference; the organization the caller passed is dropped before the handler
  // runs.
  std::function<kit::Future<PartyIdentityVerification>(PartyRef)> onIdentityVerification{};
  std::function<kit::Future<PartyProfileLinkAccess>(PartyId)> onProfileLinkAccess{};
  std::function<kit::Future<PartyProfileLinkPage>(std::optional<PartyClaimId>)> onProfileLinkRequests{};
  std::function<kit::Future<PartyProfileLinkIssue>(const RecordedLinkWrite&)> onIssueProfileLink{};
  // The token is a separate argument because RecordedLinkWrite has no field for it.
  std::function<kit::Future<PartyProfileLink>(const RecordedLinkWrite&, std::string token)>
      onRequestProfileLink{};
  std::function<kit::Future<PartyProfileLink>(const RecordedLinkWrite&)> onDecideProfileLink{};
  std::function<kit::Future<PartyProfileLinkPreview>(std::string)> onPreviewProfileLink{};

  std::vector<RecordedLinkWrite> linkWrites;
  // Gets one entry per shares call, an empty optional when there was no cursor, so its size is
  // also the number of calls.
  std::vector<std::optional<ProfileId>> shareCursors;
  // Counts calls, not successful answers.
  int identityReads = 0;
  int accessReads = 0;

  std::function<kit::Future<PartyProjection>(std::optional<OrganizationId>, PartyRef)> onGet{};
  // The reference is to the entry just added to searches. A handler that answers later has to copy
  // it, because the next search can make the vector reallocate; the handlers for link writes and
  // resolutions are under the same rule.
  std::function<kit::Future<std::vector<PartyProjection>>(const RecordedSearch&)> onFindVisible{};
  std::function<kit::Future<PartyRegistryState>(std::optional<OrganizationId>, PartyRef)> onRegistryState{};
  // Answers resolveRegistryConflict; the error for a missing handler names that operation, not
  // this member.
  std::function<kit::Future<PartyProjection>(const RecordedResolution&)> onResolve{};

  std::vector<RecordedSearch> searches;
  std::vector<RecordedResolution> resolutions;
  int registryStateReads = 0;

  kit::Future<PartyProjection> get(std::optional<OrganizationId> organizationId, PartyRef ref) override;
  kit::Future<std::vector<PartyProjection>> findVisible(PartyKind kind,
                                                        std::optional<OrganizationId> organizationId,
                                                        std::string query,
                                                        std::optional<PartyId> afterPartyId) override;
  kit::Future<PartyProjection> getMyAccountParty() override;
  kit::Future<PartySharePage> shares(PartyId partyId, std::optional<ProfileId> afterRecipient) override;
  kit::Future<PartyShareToken> createShare(PartyId partyId) override;
  kit::Future<void> revokeShare(PartyId partyId, ProfileId recipientProfileId) override;
  kit::Future<void> revokeIssuedShare(std::string token) override;
  kit::Future<PartyProjection> acceptShare(std::string token) override;
  kit::Future<PartyIdentityVerification> identityVerification(std::optional<OrganizationId> organizationId,
                                                              PartyRef ref) override;
  kit::Future<PartyProfileLinkAccess> profileLinkAccess(std::optional<OrganizationId> organizationId,
                                                        PartyId partyId) override;
  kit::Future<PartyProfileLinkPage> profileLinkRequests(std::optional<PartyClaimId> afterId) override;
  kit::Future<PartyProfileLinkIssue> issueProfileLink(std::optional<OrganizationId> organizationId,
                                                      PartyRef ref, std::string requestId) override;
  kit::Future<PartyProfileLink> requestProfileLink(PartyRef accountPartyRef, PartyClaimId claimId,
                                                   PartyRef partyRef, std::string requestId,
                                                   std::string token) override;
  kit::Future<PartyProfileLink> decideProfileLink(PartyClaimId claimId, std::string decision,
                                                  std::int64_t expectedRevision,
                                                  std::string requestId) override;
  kit::Future<PartyProfileLinkPreview> previewProfileLink(std::string token) override;
  kit::Future<PartyRegistryState> registryState(std::optional<OrganizationId> organizationId,
                                                PartyRef ref) override;
  kit::Future<PartyProjection> resolveRegistryConflict(PartyConflictId conflictId, PartyRef ref,
                                                       std::string requestId,
                                                       bool useCompetingRecord) override;
};

}  // namespace talvaris::parties::testing
