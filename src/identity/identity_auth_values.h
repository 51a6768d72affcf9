// The identity layer's own values over the backend client's authentication state: principals, sessions,
// auth-state events, session issues and the result of a profile read.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include "src/core/ids.h"

namespace talvaris {

struct IdentityAuthPrincipal {
  ProfileId id;       // the backend user id
  std::string email;  // empty when the user has none

  friend bool operator==(const IdentityAuthPrincipal&, const IdentityAuthPrincipal&) = default;
};

struct IdentityAuthSession {
  std::optional<IdentityAuthPrincipal> principal;
  bool isExpired = false;
  std::optional<std::string> sessionId;  // the access token's `session_id` claim, when known

  friend bool operator==(const IdentityAuthSession&, const IdentityAuthSession&) = default;
};

enum class IdentityAuthChangeEvent { signedOut, tokenRefreshed, changed };

struct IdentityAuthState {
  IdentityAuthChangeEvent event = IdentityAuthChangeEvent::changed;
  std::optional<IdentityAuthSession> session;
};

enum class IdentitySessionIssueKind { missingProfile, inactiveProfile, confirmationUnavailable };

struct IdentitySessionIssue {
  IdentitySessionIssueKind kind = IdentitySessionIssueKind::confirmationUnavailable;
  bool retryable = true;

  // Every failure to confirm a session.
  static IdentitySessionIssue confirmationUnavailable() {
    return {IdentitySessionIssueKind::confirmationUnavailable, true};
  }
  friend bool operator==(const IdentitySessionIssue&, const IdentitySessionIssue&) = default;
};

// A profile read: either the user or the issue that keeps the session from being used.
template <class U>
class IdentityProfileRead {
 public:
  static IdentityProfileRead ofUser(U user) { return IdentityProfileRead(std::move(user), std::nullopt); }
  static IdentityProfileRead ofIssue(IdentitySessionIssue issue) {
    return IdentityProfileRead(std::nullopt, issue);
  }
  const std::optional<U>& user() const { return user_; }
  const std::optional<IdentitySessionIssue>& issue() const { return issue_; }

 private:
  IdentityProfileRead(std::optional<U> user, std::optional<IdentitySessionIssue> issue)
      : user_(std::move(user)), issue_(issue) {}
  std::optional<U> user_;
  std::optional<IdentitySessionIssue> issue_;
};

}  // namespace talvaris
