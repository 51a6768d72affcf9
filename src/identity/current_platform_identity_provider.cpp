// The platform identity read: session identity plus system roles, guarded by the request clock.
#include "src/identity/current_platform_identity_provider.h"

#include "src/identity/session_providers.h"
#include "src/platform/platform_system_role_source.h"

namespace talvaris {

// Combines the current session identity with the system roles fetched for its profile. The request
// clock, shared through its own provider, gives the run a ticket before the fetch. When the roles
// arrive, they are used only if the ref is still mounted, the ticket is the latest and the session
// still has the same profile; otherwise the result is none. A failed fetch is not caught and fails
// the future.
kit::Future<std::optional<PlatformIdentity>> buildCurrentPlatformIdentity(kit::Ref ref) {
  std::shared_ptr<PlatformIdentityRequestClock> clock = ref.read(platformIdentityRequestClockProvider);
  const std::optional<PlatformIdentity> session = ref.watch(currentSessionIdentityProvider);
  if (!session) {
    // Outdates a role fetch still pending from the earlier session.
    clock->invalidate();
    co_return std::nullopt;
  }
  const ProfileId profileId = session->id;
  const PlatformIdentityRequestClock::Ticket ticket = clock->begin(profileId);
  std::shared_ptr<PlatformSystemRoleSource> source = ref.watch(platformSystemRoleSourceProvider);
  std::set<std::string> roles = co_await source->fetchForProfile(profileId);
  if (!ref.mounted()) co_return std::nullopt;
  // Read again after the wait, since the session may have changed: if u-2 replaced u-1 meanwhile,
  // u-1's roles are dropped. Names and e-mail also come from this newer copy.
  const std::optional<PlatformIdentity> again = ref.read(currentSessionIdentityProvider);
  if (!again || !clock->isLatest(ticket) || profileId != again->id) co_return std::nullopt;
  co_return PlatformIdentity{again->id, again->firstName, again->lastName, again->email,
                             filterSupportedPlatformSystemRoles({roles.begin(), roles.end()})};
}

const kit::Provider<std::shared_ptr<PlatformIdentityRequestClock>> platformIdentityRequestClockProvider =
    kit::Provider<std::shared_ptr<PlatformIdentityRequestClock>>([](kit::Ref&) {
      return std::make_shared<PlatformIdentityRequestClock>();
    }).named("platformIdentityRequestClockProvider");

const kit::FutureProvider<std::optional<PlatformIdentity>> currentPlatformIdentityProvider =
    kit::FutureProvider<std::optional<PlatformIdentity>>(buildCurrentPlatformIdentity)
        .named("currentPlatformIdentityProvider")
        .autoDispose();

}  // namespace talvaris
