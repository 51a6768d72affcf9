// The backend-bound identity session: password sign-in and the access-issue mapping.
#include "src/identity/session_controller.h"

#include <utility>

#include "kit/backend/errors.h"
#include "kit/text/trim.h"
#include "src/identity/human_auth_error.h"
#include "src/identity/supabase_identity_session_gateway.h"

namespace talvaris {

// Signs a user in with e-mail and password on top of the general identity session, and maps that
// session's issues to the application's own kind. A sign-in first gets an answer from the auth
// client, then hands its user to loadUser, which loads the profile. Failures of the first step
// come back as a message, not as an exception.
std::optional<SessionAccessIssue> sessionAccessIssueOf(const std::optional<IdentitySessionIssue>& issue) {
  if (!issue) return std::nullopt;
  switch (issue->kind) {
    case IdentitySessionIssueKind::missingProfile:
      return SessionAccessIssue{SessionAccessIssueKind::missingProfile, issue->retryable};
    case IdentitySessionIssueKind::inactiveProfile:
      return SessionAccessIssue{SessionAccessIssueKind::inactiveProfile, issue->retryable};
    case IdentitySessionIssueKind::confirmationUnavailable:
      break;
  }
  return SessionAccessIssue{SessionAccessIssueKind::confirmationUnavailable, issue->retryable};
}

// The base is initialised first and gets a copy of the pointer; only then is it moved into
// supabase_.
SessionController::SessionController(std::shared_ptr<SupabaseIdentitySessionGateway> gateway,
                                     IssueSink issueSink)
    : IdentitySessionController(gateway, std::move(issueSink)), supabase_(std::move(gateway)) {}

kit::Future<std::optional<std::string>> SessionController::signInWithPassword(std::string email,
                                                                              std::string password) {
  // Holds the controller alive across both awaits.
  auto self = sharedSelf<SessionController>();
  kit::backend::AuthResponse answer;
  std::optional<std::string> failure;
  try {
    answer = co_await supabase_->auth().signInWithPassword(std::string(kit::text::trim(email)),
                                                           std::move(password));
  } catch (const kit::backend::AuthError& error) {
    failure = HumanAuthError::login(error);
  } catch (...) {
    failure = HumanAuthError::loginFallback;
  }
  if (failure) co_return failure;
  // A reply can arrive without an error and still lack a session or user; loadUser must not run
  // then.
  if (!answer.session || !answer.user) co_return std::string(noSessionMessage);
  co_await loadUser(identityPrincipalFrom(answer.user));
  co_return std::nullopt;
}

}  // namespace talvaris
