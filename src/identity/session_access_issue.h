// SessionAccessIssue: why a signed-in session cannot be used (the session-access-issue page shows it).
#pragma once

namespace talvaris {

enum class SessionAccessIssueKind { missingProfile, inactiveProfile, confirmationUnavailable };

struct SessionAccessIssue {
  SessionAccessIssueKind kind = SessionAccessIssueKind::confirmationUnavailable;
  bool retryable = true;

  friend bool operator==(const SessionAccessIssue&, const SessionAccessIssue&) = default;
};

}  // namespace talvaris
