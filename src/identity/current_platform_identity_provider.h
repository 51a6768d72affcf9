// currentPlatformIdentityProvider: the signed-in person's platform identity with system roles, read
// for the current session identity; an older pending read gives none once a newer one starts.
//
//   std::optional<talvaris::PlatformIdentity> identity = co_await
//   ref.watch(currentPlatformIdentityProvider.future());
#pragma once
#include <memory>
#include <optional>

#include "kit/async/request_clock.h"
#include "kit/state/async_provider.h"
#include "src/core/ids.h"
#include "src/platform/platform_identity.h"

namespace talvaris {

// A read is current while no later read started and the session still has the profile it was made for.
using PlatformIdentityRequestClock = kit::RequestClock<ProfileId>;

extern const kit::Provider<std::shared_ptr<PlatformIdentityRequestClock>>
    platformIdentityRequestClockProvider;

kit::Future<std::optional<PlatformIdentity>> buildCurrentPlatformIdentity(kit::Ref ref);

extern const kit::FutureProvider<std::optional<PlatformIdentity>> currentPlatformIdentityProvider;

}  // namespace talvaris
