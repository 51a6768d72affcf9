// The identity session's providers over the backend client.
#include "src/identity/session_providers.h"

#include "src/core/backend_client_provider.h"
#include "src/identity/supabase_identity_session_gateway.h"

namespace talvaris {

// The factory dereferences nothing at start-up: the backend client is looked up inside the lambda,
// when this provider is first read.
const kit::Provider<std::shared_ptr<const SessionAuthGateway>> sessionAuthGatewayProvider =
    kit::Provider<std::shared_ptr<const SessionAuthGateway>>([](kit::Ref& ref) {
      return std::make_shared<const SessionAuthGateway>(
          SessionAuthGateway::supabase(ref.read(backendClientProvider)));
    }).named("sessionAuthGatewayProvider");

std::shared_ptr<SessionController> makeSessionController(kit::Ref& ref) {
  std::shared_ptr<const SessionAuthGateway> auth = ref.read(sessionAuthGatewayProvider);
  // The gateway takes its SessionAuthGateway by value, so it holds its own copy and does not
  // depend on the provider's shared object staying alive.
  auto gateway = std::make_shared<SupabaseIdentitySessionGateway>(*auth, ref.read(backendClientProvider));
  auto controller =
      std::make_shared<SessionController>(gateway, [ref](const std::optional<IdentitySessionIssue>& issue) {
        // The lambda keeps its own copy of ref because it can run after this function has
        // returned. An empty issue goes through the same path as a set one.
        ref.read(sessionAccessIssueProvider.notifier())->setState(sessionAccessIssueOf(issue));
      });
  IdentitySessionController::bindLifetime(ref, controller);
  return controller;
}

std::optional<PlatformIdentity> projectCurrentSessionIdentity(kit::Ref& ref) {
  const std::optional<AppUser>& user = ref.watch(currentUserProvider);
  if (!user) return std::nullopt;
  return PlatformIdentity{user->id, user->firstName, user->lastName, user->email, {}};
}

const kit::NotifierProvider<SessionController> sessionControllerProvider =
    kit::NotifierProvider<SessionController>(makeSessionController).named("sessionControllerProvider");

const kit::Provider<std::optional<AppUser>> currentUserProvider =
    kit::Provider<std::optional<AppUser>>([](kit::Ref& ref) {
      // Watching ties this value to the controller's state, so projectCurrentSessionIdentity,
      // which watches this provider in turn, follows the same changes.
      return ref.watch(sessionControllerProvider);
    }).named("currentUserProvider");

const kit::Provider<std::optional<PlatformIdentity>> currentSessionIdentityProvider =
    kit::Provider<std::optional<PlatformIdentity>>([](kit::Ref&) -> std::optional<PlatformIdentity> {
      // Until it is bound, a read fails loudly instead of returning nullopt, which callers would
      // take for a signed-out person.
      throw kit::StateError("identity.session_source_unconfigured");
    }).named("currentSessionIdentityProvider");

}  // namespace talvaris
