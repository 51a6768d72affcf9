// The identity session's state machine: restore, profile loads, auth-state events, sign-out and the
// binding of the session auth epoch.
#include "src/identity/identity_session_controller.h"

#include <exception>
#include <utility>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "src/identity/session_state_providers.h"

namespace talvaris {

// Follows one identity session and publishes its user, an optional issue and an epoch number.
// Start-up queues restoreSession(), which hands the stored or refreshed principal to loadUser();
// later auth-state events reach loadUser() directly. Both coroutines take a request-clock ticket
// before they await and check it afterwards, so a sign-out or a newer load voids older results.
// Binding a different user or session raises the shared epoch by one, and so does ending a
// binding. Sign-out voids the tickets and clears the binding before it publishes the empty state.
void rotateSessionAuthEpoch(const kit::Ref& ref) {
  ref.read(sessionAuthEpochProvider.notifier())->update([](int epoch) { return epoch + 1; });
}

IdentitySessionController::IdentitySessionController(std::shared_ptr<IdentitySessionGateway> gateway,
                                                     IssueSink issueSink)
    : gateway_(std::move(gateway)), issueSink_(std::move(issueSink)) {
  setState(std::nullopt);
  authSubscription_ =
      gateway_->onAuthStateChange().listen([this](const IdentityAuthState& state) { handleAuthState(state); },
                                           [this](std::exception_ptr) { handleAuthStreamError(); });
  restoreScheduled_ = true;
  // The restore takes a shared reference to this object, and no owner exists until construction
  // ends, so it waits for a microtask. The weak reference covers a controller destroyed before
  // that task runs.
  kit::EventLoop::current().postMicrotask([self = weak_.get()] {
    if (IdentitySessionController* controller = self.get()) controller->runScheduledRestore();
  });
}

IdentitySessionController::~IdentitySessionController() = default;

void IdentitySessionController::bindLifetime(const kit::Ref& ref,
                                             const std::shared_ptr<IdentitySessionController>& controller) {
  // A weak capture keeps the dispose callback from prolonging the controller's life.
  ref.onDispose([weak = std::weak_ptr<IdentitySessionController>(controller)] {
    if (auto c = weak.lock()) c->dispose();
  });
}

void IdentitySessionController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  restoreScheduled_ = false;
  // Suspended coroutines are not stopped; they resume, find their ticket outdated and the
  // controller no longer live, and publish nothing.
  loads_.invalidate();
  restores_.invalidate();
  authSubscription_.cancel();
}

void IdentitySessionController::runScheduledRestore() {
  // A sign-out or logout that comes before the microtask clears the flag and so cancels the queued
  // restore.
  if (!restoreScheduled_ || !isLive()) return;
  restoreScheduled_ = false;
  kit::spawn(restoreSession());
}

kit::Future<void> IdentitySessionController::retryRestoreSession() {
  return restoreSession();
}

kit::Future<void> IdentitySessionController::refreshCurrentProfile() {
  return loadUser(gateway_->readUser());
}

kit::Future<void> IdentitySessionController::restoreSession() {
  auto self = sharedSelf<IdentitySessionController>();
  // A retry during a running restore completes at once and leaves the outcome to the first one.
  if (restoreRunning_) co_return;
  restoreRunning_ = true;
  const kit::RequestClock<>::Ticket restore = restores_.begin();
  bool failed = false;
  try {
    std::optional<IdentityAuthSession> stored = gateway_->readSession();
    if (!stored) {
      co_await loadUser(std::nullopt);
    } else if (!stored->isExpired) {
      co_await loadUser(stored->principal);
    } else {
      std::optional<IdentityAuthSession> refreshed = co_await gateway_->refreshSession();
      // The refresh may have been overtaken by a sign-out or disposal while it was pending, so all
      // three conditions are checked again.
      if (isLive() && restores_.isLatest(restore) && restoreRunning_) {
        // A refreshed session that the client no longer holds publishes nothing here; the
        // comparison at the end loads whoever is current.
        if (canBindRefreshed(refreshed)) {
          co_await loadUser(refreshed->principal);
        } else if (!refreshed) {
          publish(std::nullopt, IdentitySessionIssue::confirmationUnavailable());
          markInitialized();
        }
      }
    }
  } catch (...) {
    failed = true;
  }
  if (failed && isLive() && restores_.isLatest(restore)) {
    publish(std::nullopt, IdentitySessionIssue::confirmationUnavailable());
    markInitialized();
  }
  // Whoever voided this ticket has already reset the flags, and a newer restore may own them by
  // now, so they must stay untouched.
  if (!restores_.isLatest(restore)) co_return;
  restoreRunning_ = false;
  restoreSettled_ = true;
  if (!isLive()) co_return;
  // A sign-in or sign-out while the restore ran was left to this step.
  std::optional<IdentityAuthPrincipal> current = gateway_->readUser();
  const std::optional<AppUser>& published = state();
  const std::optional<ProfileId> currentId = current ? std::optional(current->id) : std::nullopt;
  const std::optional<ProfileId> publishedId = published ? std::optional(published->id) : std::nullopt;
  // Example: A's session was being restored while the client signed in as B. The ids differ, so B
  // is loaded now.
  if (currentId != publishedId) kit::spawn(loadUser(current));
}

bool IdentitySessionController::canBindRefreshed(const std::optional<IdentityAuthSession>& refreshed) {
  if (!refreshed) return false;
  std::optional<IdentityAuthPrincipal> user = gateway_->readUser();
  // The refresh result counts only while the client still holds a session for the same user: a
  // refreshed A with B signed in gives false.
  if (!user || !gateway_->readSession()) return false;
  return refreshed->principal && refreshed->principal->id == user->id;
}

bool IdentitySessionController::clientUserIs(const ProfileId& userId) {
  std::optional<IdentityAuthPrincipal> user = gateway_->readUser();
  return user && user->id == userId;
}

kit::Future<void> IdentitySessionController::loadUser(std::optional<IdentityAuthPrincipal> principal) {
  auto self = sharedSelf<IdentitySessionController>();
  const kit::RequestClock<>::Ticket load = loads_.begin();
  if (!principal) {
    // Unforced, so a start without a stored session leaves the epoch at 0.
    invalidateBoundAuthSession(false);
    if (isLive() && loads_.isLatest(load)) {
      publish(std::nullopt, std::nullopt);
      markInitialized();
    }
    co_return;
  }
  // Binding comes before the await, so the epoch has already moved when the new user's profile is
  // requested.
  bindAuthUserId(principal->id);
  std::optional<IdentityProfileRead<AppUser>> read;
  try {
    read = co_await gateway_->readProfile(*principal);
  } catch (...) {
    read.reset();
  }
  // The ticket rejects results overtaken by another load; the user check also rejects those whose
  // change event was ignored or has yet to arrive.
  if (isLive() && loads_.isLatest(load) && clientUserIs(principal->id)) {
    if (!read) {
      publish(std::nullopt, IdentitySessionIssue::confirmationUnavailable());
    } else if (read->issue()) {
      publish(std::nullopt, read->issue());
    } else {
      publish(read->user(), std::nullopt);
    }
  }
  // Runs even when the user check failed and nothing was published, so waiting for initialization
  // still ends.
  if (isLive() && loads_.isLatest(load)) markInitialized();
}

void IdentitySessionController::handleAuthState(const IdentityAuthState& state) {
  switch (state.event) {
    case IdentityAuthChangeEvent::tokenRefreshed:
      return;  // a refresh keeps user and session id
    case IdentityAuthChangeEvent::signedOut:
      handleSignedOut();
      return;
    case IdentityAuthChangeEvent::changed:
      // Before the first restore settles, its final step picks the change up.
      if (!restoreSettled_ || restoreRunning_) return;
      kit::spawn(loadUser(state.session ? state.session->principal : std::nullopt));
      return;
  }
}

void IdentitySessionController::handleAuthStreamError() {
  // Until the first restore settles, and during a later one, the restore reports its own outcome.
  // The binding and the epoch stay as they are.
  if (!restoreSettled_ || restoreRunning_ || !isLive()) return;
  publish(std::nullopt, IdentitySessionIssue::confirmationUnavailable());
  markInitialized();
}

void IdentitySessionController::handleSignedOut() {
  loads_.invalidate();
  restores_.invalidate();
  // Must be read before the flags below are cleared. A restore under way may have nothing bound
  // yet, but signing out of it still raises the epoch.
  const bool force = hasBinding_ || boundUserId_ || restoreRunning_ || restoreScheduled_;
  restoreScheduled_ = false;
  restoreRunning_ = false;
  restoreSettled_ = true;
  invalidateBoundAuthSession(force);
  if (isLive()) {
    publish(std::nullopt, std::nullopt);
    markInitialized();
  }
}

kit::Future<void> IdentitySessionController::logout() {
  auto self = sharedSelf<IdentitySessionController>();
  loads_.invalidate();
  restores_.invalidate();
  restoreScheduled_ = false;
  restoreRunning_ = false;
  restoreSettled_ = true;
  // Clearing the binding here means that a signed-out event following the logout finds nothing
  // bound and does not raise the epoch again.
  invalidateBoundAuthSession(false);
  if (isLive()) {
    publish(std::nullopt, std::nullopt);
    markInitialized();
  }
  try {
    co_await gateway_->signOutLocal();
  } catch (...) {
    // The person is signed out locally whatever the backend answered.
  }
}

void IdentitySessionController::bindAuthUserId(const ProfileId& userId) {
  std::optional<std::string> sessionId;
  if (std::optional<IdentityAuthSession> session = gateway_->readSession()) sessionId = session->sessionId;
  // An unknown session id on either side counts as a match. With (a, s1) bound, (a, none) keeps
  // the binding, while (a, s9) or any b replaces it.
  if (hasBinding_ && boundUserId_ == userId &&
      (!boundSessionId_ || !sessionId || *boundSessionId_ == *sessionId)) {
    return;
  }
  // The first binding replaces nothing and leaves the epoch alone.
  if (hasBinding_) rotateEpoch();
  boundUserId_ = userId;
  boundSessionId_ = sessionId;
  hasBinding_ = true;
}

void IdentitySessionController::invalidateBoundAuthSession(bool force) {
  if (force || hasBinding_ || boundUserId_) rotateEpoch();
  boundUserId_.reset();
  boundSessionId_.reset();
  hasBinding_ = false;
}

void IdentitySessionController::publish(std::optional<AppUser> user,
                                        std::optional<IdentitySessionIssue> issue) {
  setState(std::move(user));
  // The sink is also told when there is no issue, which clears an earlier one.
  if (isLive() && issueSink_) issueSink_(issue);
}

void IdentitySessionController::markInitialized() {
  if (isLive()) ref().read(sessionInitializedProvider.notifier())->setState(true);
}

void IdentitySessionController::rotateEpoch() {
  if (isLive()) rotateSessionAuthEpoch(ref());
}

}  // namespace talvaris
