// Test-only: what the case files' transfer channel makes of a refusal, its body's code first and then its
// status; the channel's tests and those of the stores over it run the same table.
//
//   for (const CaseDocumentFailureCase& c : talvaris::testing::caseDocumentFailureCases())
//     EXPECT_EQ(caseDocumentsChannel().failureCode(c.code, c.status), c.expected);
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace talvaris::testing {

struct CaseDocumentFailureCase {
  std::optional<std::string> code;
  int status;
  const char* expected;
};

inline std::vector<CaseDocumentFailureCase> caseDocumentFailureCases() {
  return {
      {"customer_case_documents.authentication_required", 403, "fileAuth"},
      {"customer_case_documents.access_denied", 403, "fileDenied"},
      {"customer_case_documents.revision_conflict", 409, "fileConflict"},
      {"customer_case_documents.quota_unconfigured", 413, "fileQuotaMissing"},
      {"customer_case_documents.quota_exceeded", 413, "fileQuotaExceeded"},
      {"customer_case_documents.unverified", 409, "fileUnverified"},
      {"customer_case_documents.invalid_file", 422, "fileInvalid"},
      {"customer_case_documents.invalid_input", 400, "fileInput"},
      {"customer_case_documents.invalid_input", 401, "fileInput"},
      {"project_documents.access_denied", 403, "fileUnconfirmed"},
      {"anything", 401, "fileAuth"},
      {std::nullopt, 401, "fileAuth"},
      {std::nullopt, 403, "fileUnconfirmed"},
      {std::nullopt, 0, "fileUnconfirmed"},
  };
}

}  // namespace talvaris::testing
