// The file side of the stand-in's document functions ("project-documents", "resource-documents"), for the
// areas that own the document records: each version's bytes in storage, and its SHA-256, size and state
// in "document_file_versions" (a table of nobody: reached through the functions only). A fault mode
// makes receipts and downloads wrong by one digit or one byte, so the client's checks can be seen at work.
// The functions answer refusals as {"code": "<prefix>.<reason>"}; `withFunctionRights` runs a function
// body under the same rights checks as the owning table's calls and answers their refusals that way.
//
//   return withFunctionRights("project_documents", [&] {
//     requireCapability(backend, context, organization, "projects.documents.manage");
//     const DocumentFileVersion version = storeDocumentFile(backend, "project-documents", path,
//     request.body); return FakeBackend::jsonResponse(200, Json{{"document",
//     recordWith(documentFileReceipt(backend, version))}});
//   });
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

inline constexpr const char* kDocumentFileVersions = "document_file_versions";

// What receipts and downloads report: the truth, a SHA-256 with its last digit changed, or a size one
// byte larger (and a download one byte short).
enum class DocumentFileFault { none, digest, size };
void setDocumentFileFault(kit::backend::testing::FakeBackend& backend, DocumentFileFault fault);
DocumentFileFault documentFileFault(const kit::backend::testing::FakeBackend& backend);

struct DocumentFileVersion {
  std::string id{};
  std::string bucket{};
  std::string objectName{};
  std::string sha256{};
  std::int64_t byteSize = 0;
  bool verified = false;
  std::string createdAt{};
  std::string verifiedAt{};  // empty while pending
};

// Puts the bytes into storage and records a new version (verified at once unless asked otherwise).
DocumentFileVersion storeDocumentFile(kit::backend::testing::FakeBackend& backend, const std::string& bucket,
                                      const std::string& objectName, const std::string& bytes,
                                      bool verified = true);
std::optional<DocumentFileVersion> documentFileVersion(const kit::backend::testing::FakeBackend& backend,
                                                       const std::string& versionId);
void verifyDocumentFile(kit::backend::testing::FakeBackend& backend, const std::string& versionId);

// The version's members of a record's `currentVersion`: versionId, sha256, byteSize, state and
// verifiedAt, with the fault mode applied (the area adds version, safeFileName and mimeType).
kit::Json documentFileReceipt(const kit::backend::testing::FakeBackend& backend,
                              const DocumentFileVersion& version);

// A function's refusal: `status` with {"code": "<prefix>.<reason>"}.
kit::http::Response documentFileRefusal(int status, const std::string& prefix, const char* reason);
// The answer to a download of the version: its bytes as "application/octet-stream" (fault mode applied);
// "<prefix>.unverified" (409) for a pending version, "<prefix>.invalid_input" (404) for no such version.
kit::http::Response documentFileDownload(const kit::backend::testing::FakeBackend& backend,
                                         const std::string& prefix, const std::string& versionId);

// The header's value when it is a UUID of the backend's form; else refused with 22023.
std::string requiredHeaderId(const kit::http::Request& request, const char* name);

// Runs a function body: the refusals of the area's rights checks become the function's answers (PGRST301:
// 401 authentication_required; 42501: 403 access_denied; 40001: 409 revision_conflict; 22023, 22P02,
// 23514: 400 invalid_input; others: 500 with no code).
kit::http::Response withFunctionRights(const std::string& prefix,
                                       const std::function<kit::http::Response()>& body);

// The organization's file budget as the document pages carry it ({status, limitBytes, retainedBytes,
// revision}; "unconfigured" without a limit, "exhausted" once full).
kit::Json documentFileBudget(const kit::backend::testing::FakeBackend& backend,
                             const std::string& organization);
// Keeps `bytes` more against the budget: P5175 without one, P5176 when they do not fit.
void chargeDocumentFileBudget(kit::backend::testing::FakeBackend& backend, const std::string& organization,
                              std::size_t bytes);
// The MIME type a picked file's name stands for (PDF, PNG, JPEG, WebP, DXF, STEP, STL); "" for others.
std::string documentMimeTypeOfName(const std::string& name);
// The name a download is offered under: letters, digits, ".", "_" and "-" (a run of anything else one
// "-"), a letter or digit first, at most 160 characters.
std::string documentSafeFileName(const std::string& name);
// An "x-file-name" header decoded from its percent-encoding.
std::string decodedDocumentFileName(const std::string& encoded);
// Whether the bytes start as their type's files do (PDF, PNG, JPEG, WebP; any other type passes).
bool documentBytesFitType(const std::string& mime, const std::string& bytes);

}  // namespace talvaris::localbackend
