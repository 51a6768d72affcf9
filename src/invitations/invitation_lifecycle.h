// An organization's invitations: the list and the withdrawal of a pending one over two RPCs, the
// coordinator that delivers only the newest list and runs one withdrawal at a time, the rule whether a
// list is read again after a withdrawal that landed in a changed context, and the texts of both.
//
//   talvaris::AccessInvitationLifecycleOptions options;
//   auto list = co_await ref.read(talvaris::accessInvitationLifecycleCoordinatorProvider)
//                   ->list(organizationId, profileId, std::move(options));
//   if (list.outcome != AccessInvitationLifecycleOutcome::ready) show(invitationListMessage(strings,
//   list.outcome));
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/invitations/access_invitation_values.h"
#include "src/invitations/invitation_ids.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/membership_role.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class InvitationStrings;

struct AccessInvitation {
  InvitationId id;
  AccessInvitationType type = AccessInvitationType::customerPortal;
  std::string recipientEmail;
  std::optional<OrganizationId> serviceCompanyId{};
  std::optional<CustomerId> customerId{};
  std::optional<MembershipRole> proposedMembershipRole{};  // none: no role the reader knows
  std::optional<std::string> proposedRelationship{};
  std::vector<std::string> proposedCapabilityKeys{};  // as stored: trimmed, blanks dropped
  AccessInvitationStatus status = AccessInvitationStatus::pending;
  kit::DateTime expiresAt{};
  kit::DateTime createdAt{};

  // Pending and not yet expired: only such an invitation can be withdrawn.
  bool isActiveAt(const kit::DateTime& now) const;
};

// None when a required field is missing or blank or a time does not read.
std::optional<AccessInvitation> parseAccessInvitationRow(const kit::Json& row);

enum class AccessInvitationLifecycleOutcome {
  ready,
  revoked,
  alreadyRevoked,
  alreadyAccepted,
  expired,
  forbidden,
  invalid,
  unavailable,
  needsLogin,
  contextChanged,
  failure
};
AccessInvitationLifecycleOutcome accessInvitationLifecycleOutcomeFromWire(const kit::Json& value);

struct AccessInvitationListResult {
  AccessInvitationLifecycleOutcome outcome = AccessInvitationLifecycleOutcome::failure;
  std::optional<OrganizationId> organizationId{};  // only for ready
  std::vector<AccessInvitation> invitations{};
};

struct AccessInvitationRevokeResult {
  AccessInvitationLifecycleOutcome outcome = AccessInvitationLifecycleOutcome::failure;
  std::optional<InvitationId> invitationId{};
  std::optional<OrganizationId> organizationId{};
  std::optional<std::string> roleKey{};
  bool applied = true;   // belongs to the context the screen still shows
  bool revoked = false;  // the server withdrew the invitation in this call
  bool isBusinessDenial() const;
};

// The list reply for the requested organization: rows of other organizations and unreadable rows are
// left out; a reply naming another organization is a failure.
AccessInvitationListResult parseAccessInvitationListReply(const kit::Json& reply,
                                                          const OrganizationId& organizationId);
AccessInvitationRevokeResult parseAccessInvitationRevokeReply(const kit::Json& reply);

class AccessInvitationLifecycleSource {
 public:
  virtual ~AccessInvitationLifecycleSource() = default;
  // Never fail: an error of the call is a failure result.
  virtual kit::Future<AccessInvitationListResult> list(OrganizationId organizationId) = 0;
  virtual kit::Future<AccessInvitationRevokeResult> revoke(InvitationId invitationId) = 0;
};

class SupabaseAccessInvitationLifecycleSource final : public AccessInvitationLifecycleSource {
 public:
  explicit SupabaseAccessInvitationLifecycleSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<AccessInvitationListResult> list(OrganizationId organizationId) override;
  kit::Future<AccessInvitationRevokeResult> revoke(InvitationId invitationId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

struct AccessInvitationLifecycleOptions {
  std::optional<OrganizationId> actingOrganizationId{};
  std::optional<ActiveOrganizationContextSnapshot> originSnapshot{};  // revoke only
};

class AccessInvitationLifecycleCoordinator {
 public:
  explicit AccessInvitationLifecycleCoordinator(kit::Ref ref) : ref_(std::move(ref)) {}
  // contextChanged when a newer list started meanwhile or the context moved.
  kit::Future<AccessInvitationListResult> list(OrganizationId organizationId, ProfileId profileId,
                                               AccessInvitationLifecycleOptions options);
  // None while another withdrawal runs.
  kit::Future<std::optional<AccessInvitationRevokeResult>> revoke(InvitationId invitationId,
                                                                  OrganizationId organizationId,
                                                                  ProfileId profileId,
                                                                  AccessInvitationLifecycleOptions options);
  bool busy() const { return busy_; }

 private:
  bool samePerson(const ProfileId& profileId) const;
  bool actingMatches(const ActiveOrganizationContextSnapshot& snapshot, const OrganizationId& organizationId,
                     const std::optional<OrganizationId>& actingOrganizationId) const;
  kit::Ref ref_;
  bool busy_ = false;
  kit::RequestClock<> listLoads_;
};

// For a withdrawal that was not applied: read the list again only when the invitation was revoked, the
// result's organization is the list's (or the list has none) and, when required, the current snapshot
// names it.
bool shouldRefreshInvitationListAfterRevoke(const ActiveOrganizationContextSnapshot& current, bool revoked,
                                            const std::optional<OrganizationId>& resultOrganizationId,
                                            const std::optional<OrganizationId>& listOrganizationId,
                                            bool requireActingMatch = true);

std::string invitationRevokeMessage(const InvitationStrings& strings,
                                    const AccessInvitationRevokeResult& result);
std::string invitationListMessage(const InvitationStrings& strings, AccessInvitationLifecycleOutcome outcome);

extern const kit::Provider<std::shared_ptr<AccessInvitationLifecycleSource>>
    accessInvitationLifecycleSourceProvider;
extern const kit::Provider<std::shared_ptr<AccessInvitationLifecycleCoordinator>>
    accessInvitationLifecycleCoordinatorProvider;

}  // namespace talvaris
