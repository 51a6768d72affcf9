// What each failed part write shows and whether it stays pending, for plain commands and for the CAD
// commands, and the CAD texts of every failure.
#include "src/modules/project_parts/logic/part_command_outcome.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/modules/project_documents/model/project_document.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::project_parts {
namespace {

// Wraps the failure without a throw and catch at the call site, so the case tables can hold errors
// as plain values.
std::exception_ptr projectCode(const char* code) {
  return std::make_exception_ptr(projects::ProjectFailure(code));
}
// Carries the second failure type that failureCode catches by name, so that its handler is
// exercised too.
std::exception_ptr documentCode(const char* code) {
  return std::make_exception_ptr(project_documents::ProjectDocumentFailure(code));
}

// The rows with kept set to true are exactly those whose key is "unconfirmed" or "cadFailed". A
// new definite answer needs a row with kept set to false.
TEST(PartCommandOutcome, OnlyAnUnconfirmedOutcomeKeepsTheCommand) {
  // The command matters as much as the error: "projects.revision_conflict" gives "changed" for
  // "update" but "cadStale" for "attach_cad". The parts quota is the exception and gives "quota"
  // for both kinds of command.
  const struct {
    const char* name;
    const char* command;
    std::exception_ptr error;
    const char* key;
    // True only for "changed", "invalid" and "denied", which come from plain commands; the same
    // codes on a CAD command use the parts table.
    bool projectsText;
    bool kept;
  } cases[] = {
      {"a conflict", "update", projectCode("projects.revision_conflict"), "changed", true, false},
      {"invalid input", "create", projectCode("projects.invalid_input"), "invalid", true, false},
      {"a denial", "archive", projectCode("projects.access_denied"), "denied", true, false},
      {"an exceeded quota", "attach_output", projectCode("parts.quota_exceeded"), "quota", false, false},
      {"no quota set", "create", projectCode("parts.quota_unconfigured"), "quota", false, false},
      {"an unavailable backend", "update", projectCode("projects.unavailable"), "unconfirmed", false, true},
      {"a transport fault", "create", std::make_exception_ptr(kit::TimeoutError("timeout")), "unconfirmed",
       false, true},
      {"an unreadable reply", "restore", std::make_exception_ptr(kit::FormatError("Invalid part scope")),
       "unconfirmed", false, true},
      {"a wrong report", "attach_cad", projectCode("parts.cad_invalid_report"), "cadWrongReport", false,
       false},
      {"a blocked approval", "approve_cad", projectCode("parts.cad_blocked"), "cadApprovalBlocked", false,
       false},
      {"a stale review", "approve_cad", projectCode("parts.cad_stale"), "cadStale", false, false},
      {"a CAD conflict", "attach_cad", projectCode("projects.revision_conflict"), "cadStale", false, false},
      {"a CAD denial", "attach_cad", projectCode("projects.access_denied"), "cadDenied", false, false},
      {"CAD input", "attach_cad", projectCode("projects.invalid_input"), "cadInput", false, false},
      {"a parts quota on a CAD command", "attach_cad", projectCode("parts.quota_exceeded"), "quota", false,
       false},
      {"an unconfirmed CAD command", "approve_cad", projectCode("projects.unavailable"), "cadFailed", false,
       true},
      {"a CAD transport fault", "attach_cad", std::make_exception_ptr(kit::TimeoutError("t")), "cadFailed",
       false, true},
  };
  for (const auto& c : cases) {
    // Adds the row's name to a failure message, since every row fails at the same source lines.
    SCOPED_TRACE(c.name);
    const PartCommandOutcome outcome = partCommandOutcome(c.command, c.error);
    // The outcome's key is a std::string, so this compares the text and not the pointers.
    EXPECT_EQ(outcome.key, c.key);
    EXPECT_EQ(outcome.projectsText, c.projectsText);
    EXPECT_EQ(outcome.keepsCommand, c.kept);
  }
  // The table has no columns for denied and conflict, so these calls cover them.
  EXPECT_TRUE(partCommandOutcome("update", projectCode("projects.access_denied")).denied);
  // The flag must hold on a CAD command as well, although its key is "cadDenied" and not "denied".
  EXPECT_TRUE(partCommandOutcome("attach_cad", projectCode("projects.access_denied")).denied);
  // Invalid input also takes its text from the projects table, yet it must not be reported as a
  // denial.
  EXPECT_FALSE(partCommandOutcome("update", projectCode("projects.invalid_input")).denied);
  EXPECT_TRUE(partCommandOutcome("update", projectCode("projects.revision_conflict")).conflict);
}

// Calls cadFailureKey directly, without the quota branch that partCommandOutcome runs before it,
// which is why no parts quota code appears in the rows.
TEST(CadFailureKey, EachFailureHasItsText) {
  // Codes are matched whole, prefix included: "project_documents.access_denied" gives "cadFailed",
  // while "projects.access_denied" gives "cadDenied". The last row passes a null pointer and
  // relies on the null check in failureCode.
  const struct {
    const char* name;
    std::exception_ptr error;
    const char* key;
  } cases[] = {
      {"a conflict", projectCode("projects.revision_conflict"), "cadStale"},
      {"stale", projectCode("parts.cad_stale"), "cadStale"},
      {"a wrong report", projectCode("parts.cad_invalid_report"), "cadWrongReport"},
      {"blocked", projectCode("parts.cad_blocked"), "cadApprovalBlocked"},
      {"denied", projectCode("projects.access_denied"), "cadDenied"},
      {"invalid", projectCode("projects.invalid_input"), "cadInput"},
      {"a document quota", documentCode("project_documents.quota_exceeded"), "cadQuota"},
      {"no document quota", documentCode("project_documents.quota_unconfigured"), "cadQuota"},
      {"a document denial", documentCode("project_documents.access_denied"), "cadFailed"},
      {"an unavailable comparison", projectCode("parts.cad_unavailable"), "cadFailed"},
      {"a broken delivery", std::make_exception_ptr(kit::FormatError("CAD report integrity failure")),
       "cadFailed"},
      {"nothing", std::exception_ptr(), "cadFailed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cadFailureKey(c.error), c.key);
  }
}

}  // namespace
}  // namespace talvaris::project_parts
