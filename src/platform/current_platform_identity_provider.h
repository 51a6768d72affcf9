// currentPlatformIdentityProvider: the signed-in person's platform identity with system roles, read
// for the current session identity; an older pending read gives none once a newer one starts.
//
//   std::optional<talvaris::PlatformIdentity> identity = co_await
//   ref.watch(currentPlatformIdentityProvider.future());
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "src/platform/platform_identity.h"

namespace talvaris {

class PlatformIdentityRequestClock {
 public:
  // Starts a request for the profile; the token identifies it.
  std::int64_t begin(const std::string& profileId) {
    profileId_ = profileId;
    return ++counter_;
  }
  bool isCurrent(const std::string& profileId, std::int64_t token) const {
    return counter_ == token && profileId_ == profileId;
  }

 private:
  std::int64_t counter_ = 0;
  std::string profileId_;
};

extern const kit::Provider<std::shared_ptr<PlatformIdentityRequestClock>>
    platformIdentityRequestClockProvider;

kit::Future<std::optional<PlatformIdentity>> buildCurrentPlatformIdentity(kit::Ref ref);

extern const kit::FutureProvider<std::optional<PlatformIdentity>> currentPlatformIdentityProvider;

}  // namespace talvaris
