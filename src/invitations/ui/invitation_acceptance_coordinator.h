// The acceptance of an access invitation by a signed-in person: preview and accept over two RPCs (each
// wait at most 12 s), one acceptance in flight per person and session, answers dropped when the person or
// the session changed, and opening the organization the person joined.
//
//   auto preview = co_await ref.read(talvaris::accessInvitationAcceptanceCoordinatorProvider)
//                      ->preview(material, profileId);
//   if (preview.canAccept()) ...;
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/invitations/invitation_outcomes.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

enum class AccessInvitationFailureReason { service };

// The invitation service could not be asked, refused, or did not answer in time.
class AccessInvitationLookupFailure : public kit::StateError {
 public:
  explicit AccessInvitationLookupFailure(AccessInvitationFailureReason reason)
      : kit::StateError("Invitation service failure"), reason(reason) {}
  const AccessInvitationFailureReason reason;
};

// An acceptance for the same person in the same session is already in flight.
class AccessInvitationAcceptanceBusy : public kit::StateError {
 public:
  AccessInvitationAcceptanceBusy() : kit::StateError("Invitation acceptance in flight") {}
};

inline constexpr std::chrono::seconds kInvitationAcceptanceTimeLimit{12};

class AccessInvitationAcceptanceSource {
 public:
  virtual ~AccessInvitationAcceptanceSource() = default;
  // A refusal or an unreadable reply is AccessInvitationLookupFailure; other errors pass through.
  virtual kit::Future<AccessInvitationAcceptancePreview> preview(std::string material) = 0;
  virtual kit::Future<AccessInvitationAcceptanceResult> accept(std::string material) = 0;
};

class SupabaseAccessInvitationAcceptanceSource final : public AccessInvitationAcceptanceSource {
 public:
  explicit SupabaseAccessInvitationAcceptanceSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<AccessInvitationAcceptancePreview> preview(std::string material) override;
  kit::Future<AccessInvitationAcceptanceResult> accept(std::string material) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

class AccessInvitationAcceptanceCoordinator {
 public:
  explicit AccessInvitationAcceptanceCoordinator(kit::Ref ref) : ref_(std::move(ref)) {}
  // Outcome invalid, nothing else, when the person or the session changed meanwhile.
  kit::Future<AccessInvitationAcceptancePreview> preview(std::string material, ProfileId profileId);
  // None when the person or the session changed; AccessInvitationAcceptanceBusy while one is in flight.
  kit::Future<std::optional<AccessInvitationAcceptanceResult>> accept(std::string material,
                                                                      ProfileId profileId);
  bool isAccepting() const;
  // True when the organization became the active one.
  kit::Future<bool> openOrganization(OrganizationId organizationId, ProfileId profileId);
  std::int64_t attempts() const { return attempts_.generation(); }

 private:
  struct InFlight {
    int epoch = 0;
    ProfileId profileId;
  };
  bool samePerson(const ProfileId& profileId, int epoch) const;
  void refreshOrganizationCatalog();

  kit::Ref ref_;
  std::optional<InFlight> inFlight_;
  kit::RequestClock<> attempts_;
};

extern const kit::Provider<std::shared_ptr<AccessInvitationAcceptanceSource>>
    accessInvitationAcceptanceSourceProvider;
extern const kit::Provider<std::shared_ptr<AccessInvitationAcceptanceCoordinator>>
    accessInvitationAcceptanceCoordinatorProvider;

}  // namespace talvaris
