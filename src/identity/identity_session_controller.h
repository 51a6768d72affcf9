// IdentitySessionController: the identity session's state machine over an IdentitySessionGateway. It
// restores the stored session, follows the auth-state stream, loads the profile, signs out, and keeps the
// session auth epoch bound to the (user id, session id) it serves.
//
//   auto controller = container.read(sessionControllerProvider.notifier());
//   co_await controller->logout();
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/async/stream.h"
#include "kit/core/weak_ref.h"
#include "kit/state/notifier_provider.h"
#include "src/core/app_user.h"
#include "src/identity/identity_auth_values.h"
#include "src/identity/identity_session_gateway.h"

namespace talvaris {

class IdentitySessionController : public kit::Notifier<std::optional<AppUser>> {
 public:
  using IssueSink = std::function<void(const std::optional<IdentitySessionIssue>&)>;

  // Subscribes to the gateway's auth-state stream and queues the start-up restore as a microtask.
  IdentitySessionController(std::shared_ptr<IdentitySessionGateway> gateway, IssueSink issueSink);
  ~IdentitySessionController() override;

  kit::Future<void> retryRestoreSession();
  // Loads the profile of the client's current auth user again.
  kit::Future<void> refreshCurrentProfile();
  // Clears the local state at once, then signs out at the backend; never fails.
  kit::Future<void> logout();
  // Makes every pending result void and stops following the auth-state stream.
  void dispose();

  // Ties dispose() to the end of the provider build that made `controller`.
  static void bindLifetime(const kit::Ref& ref, const std::shared_ptr<IdentitySessionController>& controller);

 protected:
  IdentitySessionGateway& gateway() { return *gateway_; }
  bool isLive() const { return !disposed_ && mounted(); }
  kit::Future<void> loadUser(std::optional<IdentityAuthPrincipal> principal);

 private:
  void runScheduledRestore();
  kit::Future<void> restoreSession();
  void handleAuthState(const IdentityAuthState& state);
  void handleAuthStreamError();
  void handleSignedOut();
  void bindAuthUserId(const ProfileId& userId);
  void invalidateBoundAuthSession(bool force);
  bool canBindRefreshed(const std::optional<IdentityAuthSession>& refreshed);
  bool clientUserIs(const ProfileId& userId);
  void publish(std::optional<AppUser> user, std::optional<IdentitySessionIssue> issue);
  void markInitialized();
  void rotateEpoch();

  std::shared_ptr<IdentitySessionGateway> gateway_;
  IssueSink issueSink_;
  kit::Subscription authSubscription_;
  kit::RequestClock<> loads_;
  kit::RequestClock<> restores_;
  bool restoreRunning_ = false;
  bool restoreSettled_ = false;
  bool restoreScheduled_ = false;
  std::optional<ProfileId> boundUserId_;
  std::optional<std::string> boundSessionId_;
  bool hasBinding_ = false;
  bool disposed_ = false;
  kit::WeakFactory<IdentitySessionController> weak_{this};  // last: late callbacks see it gone first
};

}  // namespace talvaris
