// SupabasePartyDirectory: PartyDirectory over the backend, one RPC per operation. Every reply is checked
// strictly; refusals of the profile-link and registry calls become PartyProfileLinkFailure and
// PartyRegistryFailure. No cache, no state, no retry, no time-out of its own.
//
//   auto directory = std::make_shared<talvaris::parties::SupabasePartyDirectory>(client);
#pragma once

#include <memory>
#include <string>

#include "kit/json/json.h"

#include "src/modules/parties/data/party_directory.h"

namespace kit::backend {
class Client;
}

namespace talvaris::parties {

class SupabasePartyDirectory final : public PartyDirectory {
 public:
  explicit SupabasePartyDirectory(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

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

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The failure kind of a profile-link refusal by its database code.
PartyProfileLinkFailureKind partyProfileLinkFailureKindForCode(const std::string& code);
// The registry code of a database refusal.
std::string partyRegistryCodeForDatabaseCode(const std::string& code);
// The code of an edge-function failure's details ("REGISTRY_UNAVAILABLE" without a text "code").
std::string partyRegistryCodeForFunctionDetails(const kit::Json& details);

}  // namespace talvaris::parties
