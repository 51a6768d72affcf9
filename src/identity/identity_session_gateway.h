// IdentitySessionGateway: the port between the identity session and the backend client's
// authentication: the auth-state stream, the held session and user, refresh, profile read, sign-out.
#pragma once
#include <optional>

#include "kit/async/future.h"
#include "kit/async/stream.h"
#include "src/core/app_user.h"
#include "src/identity/identity_auth_values.h"

namespace talvaris {

class IdentitySessionGateway {
 public:
  virtual ~IdentitySessionGateway() = default;
  virtual kit::Stream<IdentityAuthState> onAuthStateChange() = 0;
  virtual std::optional<IdentityAuthSession> readSession() = 0;
  virtual std::optional<IdentityAuthPrincipal> readUser() = 0;
  virtual kit::Future<std::optional<IdentityAuthSession>> refreshSession() = 0;
  // Missing or inactive profiles are issues; any other problem is thrown.
  virtual kit::Future<IdentityProfileRead<AppUser>> readProfile(IdentityAuthPrincipal principal) = 0;
  virtual kit::Future<void> signOutLocal() = 0;
};

}  // namespace talvaris
