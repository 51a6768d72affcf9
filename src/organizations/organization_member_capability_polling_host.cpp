// Starts and stops the member's capability polling with the acting role.
#include "src/organizations/organization_member_capability_polling_host.h"

#include "src/identity/session_providers.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Runs a periodic timer while a user is signed in and the active membership's role is member. The
// constructor reads both facts once, and two listeners then keep the flags current and call
// update(), which starts or stops the timer. Ticks go to the refresh coordinator. The container is
// held by reference and must outlive the host.
OrganizationMemberCapabilityPollingHost::OrganizationMemberCapabilityPollingHost(
    const kit::ProviderContainer& container, kit::Duration interval)
    : container_(container), interval_(interval) {
  auto isMember = [](const std::optional<PlatformContext>& context) {
    return context && context->activeMembership() &&
           context->activeMembership()->role == MembershipRole::member;
  };
  signedIn_ = container.read(currentUserProvider).has_value();
  member_ = isMember(container.read(activeOrganizationPlatformContextProvider));
  // The listeners get the new values; reading the providers inside them would re-enter their build.
  auto onUser = [this](const std::optional<AppUser>& user) {
    signedIn_ = user.has_value();
    update();
  };
  auto onContext = [this, isMember](const std::optional<PlatformContext>& context) {
    member_ = isMember(context);
    update();
  };
  subscriptions_.push_back(std::make_unique<decltype(container.listen(currentUserProvider, onUser))>(
      container.listen(currentUserProvider, onUser)));
  subscriptions_.push_back(
      std::make_unique<decltype(container.listen(activeOrganizationPlatformContextProvider, onContext))>(
          container.listen(activeOrganizationPlatformContextProvider, onContext)));
  // Starts the timer at once if the values read above already call for it, without waiting for a
  // change.
  update();
}

OrganizationMemberCapabilityPollingHost::~OrganizationMemberCapabilityPollingHost() = default;

void OrganizationMemberCapabilityPollingHost::update() {
  const bool wanted = signedIn_ && member_;
  // An active timer is left alone, so moving between two organizations as a member does not
  // restart the interval.
  if (wanted && !timer_.isActive()) {
    // The callback holds a weak reference and does nothing once the host is gone.
    timer_ = kit::Timer::periodic(interval_, [self = weak_.get()] {
      if (OrganizationMemberCapabilityPollingHost* host = self.get())
        host->container_.read(organizationMemberCapabilityRefreshCoordinatorProvider)->onScheduledTick();
    });
  } else if (!wanted && timer_.isActive()) {
    timer_ = kit::Timer();
  }
}

// Needs no check of the flags, because queueVerification returns early unless the active role is
// member.
void OrganizationMemberCapabilityPollingHost::onResumed() {
  container_.read(organizationMemberCapabilityRefreshCoordinatorProvider)->queueVerification();
}

}  // namespace talvaris
