// The acceptance of an access invitation by a signed-in person: preview and accept over two RPCs (each
// wait at most 12 s), one acceptance in flight per person and session, answers dropped when the person or
// the session changed, and opening the organization the person joined.
//
//   auto preview = co_await ref.read(talvaris::invitations::accessInvitationAcceptanceCoordinatorProvider)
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
#include "src/modules/invitations/data/invitation_acceptance_source.h"

namespace talvaris::invitations {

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

extern const kit::Provider<std::shared_ptr<AccessInvitationAcceptanceCoordinator>>
    accessInvitationAcceptanceCoordinatorProvider;

}  // namespace talvaris::invitations
