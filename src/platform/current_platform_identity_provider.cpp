// The platform identity read: session identity plus system roles, guarded by the request clock.
#include "src/platform/current_platform_identity_provider.h"

#include "kit/text/trim.h"
#include "src/identity/session_providers.h"
#include "src/platform/platform_system_role_source.h"

namespace talvaris {

// Joins the session identity with the system roles fetched for it. Each run takes a new token from
// the shared clock, and after the fetch the result is dropped if the run was overtaken or the
// session changed.
kit::Future<std::optional<PlatformIdentity>> buildCurrentPlatformIdentity(kit::Ref ref) {
  std::shared_ptr<PlatformIdentityRequestClock> clock = ref.read(platformIdentityRequestClockProvider);
  const std::optional<PlatformIdentity> session = ref.watch(currentSessionIdentityProvider);
  if (!session) {
    // Moves the counter on, so a fetch still pending for the former session is no longer current.
    clock->begin("");
    co_return std::nullopt;
  }
  const std::string profileId(kit::text::trim(session->id));
  if (profileId.empty()) {
    clock->begin("");
    throw kit::StateError("SessionIdentity.profileId nie może być pusty przy odczycie tożsamości platformy.");
  }
  const std::int64_t token = clock->begin(profileId);
  std::shared_ptr<PlatformSystemRoleSource> source = ref.watch(platformSystemRoleSourceProvider);
  std::set<std::string> roles = co_await source->fetchForProfile(profileId);
  // If p1 begins with token 1 and again with token 2, the first run finds the counter at 2 and
  // gives none.
  if (!ref.mounted() || !clock->isCurrent(profileId, token)) co_return std::nullopt;
  const std::optional<PlatformIdentity> again = ref.read(currentSessionIdentityProvider);
  if (!again || again->id != profileId) co_return std::nullopt;
  // Names and email come from the session as read after the fetch, so they are not older than the
  // roles.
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
