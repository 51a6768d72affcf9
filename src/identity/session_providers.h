// The identity session's providers: the auth gateway, the session controller, the signed-in user and
// the session identity that the composition root binds.
//
//   std::optional<talvaris::AppUser> user = ref.watch(talvaris::currentUserProvider);
//   container.read(talvaris::sessionControllerProvider.notifier())->logout();
#pragma once
#include <memory>
#include <optional>

#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/core/app_user.h"
#include "src/identity/session_auth_gateway.h"
#include "src/identity/session_controller.h"
#include "src/identity/session_state_providers.h"
#include "src/platform/platform_identity.h"

namespace talvaris {

// Built once over the backend client (read, not watched).
extern const kit::Provider<std::shared_ptr<const SessionAuthGateway>> sessionAuthGatewayProvider;

std::shared_ptr<SessionController> makeSessionController(kit::Ref& ref);

extern const kit::NotifierProvider<SessionController> sessionControllerProvider;

// The signed-in person; null while signed out, before the first settle or while an access issue stands.
extern const kit::Provider<std::optional<AppUser>> currentUserProvider;

// The composition root binds it to projectCurrentSessionIdentity.
extern const kit::Provider<std::optional<PlatformIdentity>> currentSessionIdentityProvider;

// The signed-in user as a platform identity (active, without system roles); watches currentUserProvider.
std::optional<PlatformIdentity> projectCurrentSessionIdentity(kit::Ref& ref);

}  // namespace talvaris
