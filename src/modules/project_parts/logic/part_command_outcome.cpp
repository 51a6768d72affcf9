// Part write outcomes and the CAD failure texts.
#include "src/modules/project_parts/logic/part_command_outcome.h"

#include "src/modules/project_documents/model/project_document.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::project_parts {
namespace {

// The module failure's code, "" for any other error.
std::string failureCode(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined behaviour, so null is answered first with "",
  // which cadFailureKey turns into "cadFailed".
  if (!error) return {};
  try {
    // An exception_ptr gives no direct access to what it holds, so the error is rethrown and
    // sorted by type. Anything but the two module failures, such as a timeout, is swallowed by the
    // last handler and ends as "".
    std::rethrow_exception(error);
  } catch (const projects::ProjectFailure& failure) {
    return failure.code();
  } catch (const project_documents::ProjectDocumentFailure& failure) {
    return failure.code();
  } catch (...) {
  }
  return {};
}

// A prefix match: "parts.quota_exceeded" and "parts.quota_unconfigured" pass,
// "project_documents.quota_exceeded" does not.
bool isQuotaOfParts(const std::string& code) {
  return code.starts_with("parts.quota_");
}

}  // namespace

std::string cadFailureKey(const std::exception_ptr& error) {
  const std::string code = failureCode(error);
  if (code == "projects.revision_conflict" || code == "parts.cad_stale") return "cadStale";
  if (code == "parts.cad_invalid_report") return "cadWrongReport";
  if (code == "parts.cad_blocked") return "cadApprovalBlocked";
  if (code == "projects.access_denied") return "cadDenied";
  if (code == "projects.invalid_input") return "cadInput";
  if (code == "project_documents.quota_unconfigured" || code == "project_documents.quota_exceeded")
    return "cadQuota";
  return "cadFailed";
}

PartCommandOutcome partCommandOutcome(std::string_view command, const std::exception_ptr& error) {
  const std::string code = failureCode(error);
  PartCommandOutcome outcome;
  // Both flags come from the code, before a key is chosen, so a denied "attach_cad" has the key
  // "cadDenied" and still sets denied.
  outcome.denied = code == "projects.access_denied";
  outcome.conflict = code == "projects.revision_conflict";
  // Must precede the "_cad" branch: cadFailureKey has no case for these codes and would answer
  // "cadFailed", which keeps the command.
  if (isQuotaOfParts(code)) {
    outcome.key = "quota";
  } else if (command.ends_with("_cad")) {
    outcome.key = cadFailureKey(error);
    // Rests on the key alone, so giving a code its own text in cadFailureKey also stops its
    // command from being kept.
    outcome.keepsCommand = outcome.key == "cadFailed";
  } else if (outcome.conflict) {
    outcome.key = "changed";
    outcome.projectsText = true;
  } else if (code == "projects.invalid_input") {
    outcome.key = "invalid";
    outcome.projectsText = true;
  } else if (outcome.denied) {
    outcome.key = "denied";
    outcome.projectsText = true;
  } else {
    outcome.key = "unconfirmed";
    outcome.keepsCommand = true;
  }
  return outcome;
}

}  // namespace talvaris::project_parts
