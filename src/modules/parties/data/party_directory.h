// PartyDirectory: the one port of every party operation (reads, search, the account party, read shares,
// profile links, identity verification, registry state and conflict resolution), and the providers that
// hand the bound port to the screens. The composition root binds it to SupabasePartyDirectory.
//
//   std::shared_ptr<talvaris::parties::PartyDirectory> directory =
//   ref.read(talvaris::parties::partyDirectoryProvider); talvaris::PartyProjection party = co_await
//   directory->get(organizationId, ref);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/parties/model/party_identity_verification.h"
#include "src/modules/parties/model/party_profile_link.h"
#include "src/modules/parties/model/party_registry_state.h"
#include "src/modules/parties/model/party_share_page.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

// A fresh sharing code: shown once, valid for expiresInSeconds (1 to 900).
struct PartyShareToken {
  std::int64_t expiresInSeconds = 0;
  std::string token{};
};

// An issued claim and its one-time linking code (none when the backend cannot show it again).
struct PartyProfileLinkIssue {
  PartyProfileLink claim;
  std::optional<std::string> token{};
};

// The narrower port of the identity-verification section.
class VerifiedPartyLinkDirectory {
 public:
  virtual ~VerifiedPartyLinkDirectory() = default;
  virtual kit::Future<PartyIdentityVerification> identityVerification(
      std::optional<OrganizationId> organizationId, PartyRef ref) = 0;
};

class PartyDirectory : public VerifiedPartyLinkDirectory {
 public:
  virtual kit::Future<PartyProjection> get(std::optional<OrganizationId> organizationId, PartyRef ref) = 0;
  // At most 30 parties of the kind, ordered by id, after `afterPartyId`.
  virtual kit::Future<std::vector<PartyProjection>> findVisible(PartyKind kind,
                                                                std::optional<OrganizationId> organizationId,
                                                                std::string query,
                                                                std::optional<PartyId> afterPartyId) = 0;
  virtual kit::Future<PartyProjection> getMyAccountParty() = 0;

  virtual kit::Future<PartySharePage> shares(PartyId partyId, std::optional<ProfileId> afterRecipient) = 0;
  virtual kit::Future<PartyShareToken> createShare(PartyId partyId) = 0;
  virtual kit::Future<void> revokeShare(PartyId partyId, ProfileId recipientProfileId) = 0;
  virtual kit::Future<void> revokeIssuedShare(std::string token) = 0;
  virtual kit::Future<PartyProjection> acceptShare(std::string token) = 0;

  // Profile-link calls fail with PartyProfileLinkFailure for the backend's refusals.
  virtual kit::Future<PartyProfileLinkAccess> profileLinkAccess(std::optional<OrganizationId> organizationId,
                                                                PartyId partyId) = 0;
  virtual kit::Future<PartyProfileLinkPage> profileLinkRequests(std::optional<PartyClaimId> afterId) = 0;
  virtual kit::Future<PartyProfileLinkIssue> issueProfileLink(std::optional<OrganizationId> organizationId,
                                                              PartyRef ref, std::string requestId) = 0;
  virtual kit::Future<PartyProfileLink> requestProfileLink(PartyRef accountPartyRef, PartyClaimId claimId,
                                                           PartyRef partyRef, std::string requestId,
                                                           std::string token) = 0;
  // decision: "approve", "reject" or "cancel".
  virtual kit::Future<PartyProfileLink> decideProfileLink(PartyClaimId claimId, std::string decision,
                                                          std::int64_t expectedRevision,
                                                          std::string requestId) = 0;
  virtual kit::Future<PartyProfileLinkPreview> previewProfileLink(std::string token) = 0;

  // Registry calls fail with PartyRegistryFailure for the backend's refusals.
  virtual kit::Future<PartyRegistryState> registryState(std::optional<OrganizationId> organizationId,
                                                        PartyRef ref) = 0;
  virtual kit::Future<PartyProjection> resolveRegistryConflict(PartyConflictId conflictId, PartyRef ref,
                                                               std::string requestId,
                                                               bool useCompetingRecord) = 0;
};

// Unbound it fails with the StateError "PartyDirectory requires composition binding".
extern const kit::Provider<std::shared_ptr<PartyDirectory>> partyDirectoryProvider;
// The bound directory as the identity-verification port; follows a rebinding.
extern const kit::Provider<std::shared_ptr<VerifiedPartyLinkDirectory>>
    partyIdentityVerificationDirectoryProvider;

}  // namespace talvaris::parties
