// What a failed part write means to the parts section and the CAD dialog: the text key to show, where the
// text lives, and whether the write stays pending. Only an outcome nobody can vouch for (an unknown code,
// a transport fault, an unreadable reply) keeps the write for a resend under the same request id; every
// definite answer (conflict, invalid input, quota, denial, a CAD refusal) drops it.
//
//   const PartCommandOutcome outcome = partCommandOutcome("attach_cad", std::current_exception());
//   write_.settle(outcome.keepsCommand);
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace talvaris::project_parts {

// The CAD text of a failure: "cadStale" (revision conflict, stale CAD), "cadWrongReport",
// "cadApprovalBlocked", "cadDenied", "cadInput", "cadQuota" (the document storage quota of a report's save),
// else "cadFailed".
std::string cadFailureKey(const std::exception_ptr& error);

struct PartCommandOutcome {
  std::string key;
  bool projectsText = false;  // a key of the projects table ("changed", "invalid", "denied"), else parts
  bool keepsCommand = false;  // unconfirmed: resend as it is
  bool denied = false;        // report the denial so the member's rights are read again
  bool conflict = false;      // the part changed: read the list again
};

// For a command ending in "_cad": cadFailureKey (a parts quota: "quota"); kept only for "cadFailed".
// Otherwise "quota" (parts.quota_*), "changed", "invalid", "denied", or "unconfirmed" (kept).
PartCommandOutcome partCommandOutcome(std::string_view command, const std::exception_ptr& error);

}  // namespace talvaris::project_parts
