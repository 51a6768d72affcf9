// Creating an access invitation: the request sent to the edge function "create-access-invitation", its
// reply read into a result, the coordinator that runs one creation at a time and answers "context
// changed" when the organization context moved, the send loop that re-sends a failed e-mail of the same
// invitation on request, and the result's text.
//
//   talvaris::AccessInvitationCreateOptions options{.originSnapshot = snapshot};
//   auto result = co_await ref.read(talvaris::accessInvitationCreateCoordinatorProvider)
//                     ->create(organizationId, profileId, request, std::move(options));
//   std::string text = talvaris::invitationCreateMessage(strings, *result);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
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

struct AccessInvitationCreateRequest {
  AccessInvitationType type = AccessInvitationType::serviceCompanyOwner;
  std::string email{};
  OrganizationId serviceCompanyId;
  std::optional<MembershipRole> proposedMembershipRole{};  // none: no role chosen
  std::optional<CustomerId> customerId{};
  std::optional<std::string> firstName{};
  std::optional<std::string> lastName{};
  InvitationDeliveryMethod deliveryMethod = InvitationDeliveryMethod::email;
  bool retryDelivery = false;  // send the e-mail of the stored invitation again
  std::optional<std::string> proposedRelationship{};
  std::vector<std::string> proposedCapabilityKeys{};

  AccessInvitationCreateRequest copyWith(bool retry) const;
};

// The edge function's body, keys in their order: the role's wire text, the member's keys
// closed under implication and sorted, no customer for a member, the relationship rule.
kit::Json accessInvitationCreateBody(const AccessInvitationCreateRequest& request);

struct AccessInvitationCreateResult {
  AccessInvitationCreateOutcome outcome = AccessInvitationCreateOutcome::failure;
  AccessInvitationDeliveryState deliveryState = AccessInvitationDeliveryState::skipped;
  std::optional<InvitationId> invitationId{};
  std::optional<OrganizationId> organizationId{};
  std::optional<std::string> organizationName{};
  std::optional<MembershipRole> role{};  // the reply's "roleKey", when it names a role
  std::optional<std::string> recipientEmail{};
  std::optional<AccessInvitationRecipientKind> recipientKind{};
  std::optional<kit::DateTime> expiresAt{};
  std::optional<InvitationActivationCode> activationCode{};
  std::optional<std::string> message{};
  std::optional<std::string> relationship{};
  std::vector<std::string> capabilityKeys{};
  bool manageCapabilities = false;

  // A result made without a reply: the outcome, delivery skipped, nothing else.
  static AccessInvitationCreateResult clientMade(AccessInvitationCreateOutcome outcome);
  AccessInvitationCreateDecision decision() const;
  bool isBusinessDenial() const { return decision().isBusinessDenial(); }
  bool canRetryDelivery() const { return decision().canRetryDelivery(); }
  bool shouldCloseCreateForm() const { return decision().shouldCloseCreateForm(); }
};

// Never fails; a reply that is not an object, an unknown outcome and an error status claiming "created"
// are failures.
AccessInvitationCreateResult parseAccessInvitationCreatePayload(const kit::Json& body, int status);

class AccessInvitationCreateSource {
 public:
  virtual ~AccessInvitationCreateSource() = default;
  // Refusals come back as outcomes; a transport error propagates.
  virtual kit::Future<AccessInvitationCreateResult> create(AccessInvitationCreateRequest request) = 0;
};

class SupabaseAccessInvitationCreateSource final : public AccessInvitationCreateSource {
 public:
  explicit SupabaseAccessInvitationCreateSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<AccessInvitationCreateResult> create(AccessInvitationCreateRequest request) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

struct AccessInvitationCreateOptions {
  std::optional<OrganizationId> actingOrganizationId{};
  std::optional<ActiveOrganizationContextSnapshot> originSnapshot{};
};

class AccessInvitationCreateCoordinator {
 public:
  explicit AccessInvitationCreateCoordinator(kit::Ref ref) : ref_(std::move(ref)) {}
  // None while another creation runs. A result that arrives after the person, the acting organization
  // or the snapshot moved is contextChanged, even when the server created the invitation.
  kit::Future<std::optional<AccessInvitationCreateResult>> create(OrganizationId organizationId,
                                                                  ProfileId profileId,
                                                                  AccessInvitationCreateRequest request,
                                                                  AccessInvitationCreateOptions options);
  bool busy() const { return busy_; }

 private:
  bool sameContext(const ProfileId& profileId,
                   const std::optional<OrganizationId>& actingOrganizationId) const;
  kit::Ref ref_;
  bool busy_ = false;
};

struct InvitationCreateSendLoopResult {
  AccessInvitationCreateResult result;
  InvitationCreateResultAction action = InvitationCreateResultAction::done;
};

struct InvitationCreateSendLoop {
  using CreateFunction =
      std::function<kit::Future<std::optional<AccessInvitationCreateResult>>(bool retryDelivery)>;
  using ActionChooser =
      std::function<kit::Future<InvitationCreateResultAction>(const AccessInvitationCreateResult&)>;
  // None when the create function answered none (another creation runs).
  static kit::Future<std::optional<InvitationCreateSendLoopResult>> run(
      CreateFunction create, bool initialRetryDelivery, ActionChooser choose,
      std::function<bool()> isOriginCurrent = {});
};

std::string invitationCreateMessage(const InvitationStrings& strings,
                                    const AccessInvitationCreateResult& result);

extern const kit::Provider<std::shared_ptr<AccessInvitationCreateSource>>
    accessInvitationCreateSourceProvider;
extern const kit::Provider<std::shared_ptr<AccessInvitationCreateCoordinator>>
    accessInvitationCreateCoordinatorProvider;

}  // namespace talvaris
