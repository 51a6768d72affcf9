// The document records an area files under one owner row (a project, a worker): each record in the area's
// documents table with its numbered versions in the versions table, the versions' bytes kept by
// document_files.h. The areas keep their own calls, rights and record shapes; this is what they share.
//
//   const OwnedDocuments kTables{"worker_documents", "worker_document_versions", "worker-documents",
//                                "worker_documents", "worker_id"};
//   const std::optional<kit::Json> row = ownedDocument(backend, kTables, workerId, documentId);
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

struct OwnedDocuments {
  const char* documents;  // the records: id, organization_id, <ownerColumn>, title, kind, revision, ...
  const char* versions;   // id, document_id, version, safe_file_name, mime_type, file_version_id, created_at
  const char* bucket;     // where the bytes go: "<organization>/<owner>/<version id>"
  const char* prefix;     // the function's refusal codes
  const char* ownerColumn;  // the owner row's id on a record
};

// How many records or versions a page holds.
inline constexpr std::size_t kOwnedDocumentPage = 50;

// The owner's record; none when it is another owner's or unknown.
std::optional<kit::Json> ownedDocument(const kit::backend::testing::FakeBackend& backend,
                                       const OwnedDocuments& tables, const std::string& ownerId,
                                       const std::string& documentId);
// A record's version rows, newest first.
std::vector<kit::Json> ownedDocumentVersions(const kit::backend::testing::FakeBackend& backend,
                                             const OwnedDocuments& tables, const std::string& documentId);
// A version as the records carry it: the file's receipt with versionId, version, safeFileName, mimeType
// and createdAt; null when its file is gone.
kit::Json ownedVersionJson(const kit::backend::testing::FakeBackend& backend, const kit::Json& version);
// The record's newest version as `currentVersion`, or null.
kit::Json currentVersionJson(const kit::backend::testing::FakeBackend& backend, const OwnedDocuments& tables,
                             const std::string& documentId);
// Stores the bytes as the record's next version; returns the version's id.
std::string addOwnedVersion(kit::backend::testing::FakeBackend& backend, const OwnedDocuments& tables,
                            const kit::Json& document, const std::string& fileName, const std::string& mime,
                            const std::string& bytes);

// A list call's page of `rows` ordered by id after the cursor ("after_id_input"): the records as
// `recordJson` shapes them and the next cursor when more follow.
struct OwnedDocumentPage {
  kit::Json documents;
  kit::Json nextCursor;
};
OwnedDocumentPage ownedDocumentPage(std::vector<kit::Json> rows, const std::optional<std::string>& after,
                                    const std::function<kit::Json(const kit::Json&)>& recordJson);
// A get call's answer for the record: {"document", "versions" (a page older than "after_version_input",
// 22023 when that is no integer), "nextVersionCursor"}.
kit::Json ownedDocumentWithVersions(const kit::backend::testing::FakeBackend& backend,
                                    const OwnedDocuments& tables, const kit::Json& row,
                                    const kit::Json& recordJson, const kit::Json& params);

// Whether `kind` is one a record may have ("documentation", "agreement", "protocol", "photo", "other").
bool isOwnedDocumentKind(const std::string& kind);
// A record title as the metadata command takes it: trimmed, 1 to 180 UTF-16 units (22023 otherwise).
std::string ownedDocumentTitle(const kit::Json& title);
// A new record's title from its file's name: the name without its extension, trimmed, "Dokument" when
// nothing is left, at most 180 UTF-16 units.
std::string ownedDocumentTitleOfFile(const std::string& fileName);

// The record after an "archive", "restore" or "metadata" command (whose changes `metadata` makes) at
// `expected` revision: 22023 for a wrong revision kind or a command its state does not take, 40001 for
// another revision; the revision counts up and updated_at is now. The record is stored.
kit::Json reviseOwnedDocument(kit::backend::testing::FakeBackend& backend, const OwnedDocuments& tables,
                              const kit::Json& current, const std::string& command, const kit::Json& expected,
                              const std::function<kit::Json(kit::Json)>& metadata);
// The owner's record an upload adds a version to ("x-document-id"), its revision counted up and stored:
// 42501 when it is not the owner's, 22023 when archived, 40001 unless "x-expected-revision" is its
// revision; the bytes are charged against the organization's budget first.
kit::Json revisedForUpload(kit::backend::testing::FakeBackend& backend, const OwnedDocuments& tables,
                           const kit::http::Request& request, const std::string& organization,
                           const std::string& ownerId, std::size_t byteCount, const std::string& now);
// Whether the picked file may be uploaded: bytes there, at most 2 MiB for an image and 8 MiB else, and
// starting as their type's files do.
bool ownedUploadFits(const std::string& mime, const std::string& bytes);

// The version a download asks for (the body's "versionId") with its record, when that is the owner's;
// 22023 for a body that is no JSON.
struct OwnedVersion {
  kit::Json document;
  kit::Json version;
};
std::optional<OwnedVersion> requestedOwnedVersion(const kit::backend::testing::FakeBackend& backend,
                                                  const OwnedDocuments& tables,
                                                  const kit::http::Request& request,
                                                  const std::string& ownerId);
// The documents function: `operationHeader` names "upload" (its budget refusals P5175 and P5176 answered
// 409 quota_unconfigured and 413 quota_exceeded) or "download"; a signed-in caller only.
kit::http::Response ownedDocumentsFunction(const OwnedDocuments& tables, const kit::http::Request& request,
                                           const kit::backend::testing::CallContext& context,
                                           const char* operationHeader,
                                           const std::function<kit::http::Response()>& upload,
                                           const std::function<kit::http::Response()>& download);

}  // namespace talvaris::localbackend
