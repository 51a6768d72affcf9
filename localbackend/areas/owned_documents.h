// The document records an area files under one owner row (a project, a worker): each record in the area's
// documents table with its numbered versions in the versions table, the versions' bytes kept by
// document_files.h. The areas keep their own calls, rights and record shapes; this is what they share.
//
//   class WorkerDocumentArea final : public OwnedDocumentArea { ... };   // the worker, its record shape
//   Json getDocument(const FakeBackend& b, const OrganizationCaller& c, const Json& p) {
//     return ownedDocumentDetail(kArea, b, c, p);
//   }
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "localbackend/areas/area_support.h"

namespace talvaris::localbackend {

struct OwnedDocuments {
  const char* documents;  // the records: id, organization_id, <ownerColumn>, title, kind, revision, ...
  const char* versions;   // id, document_id, version, safe_file_name, mime_type, file_version_id, created_at
  const char* commands;   // the replies kept per request id
  const char* bucket;     // where the bytes go: "<organization>/<owner>/<version id>"
  const char* prefix;     // the function's refusal codes
  const char* ownerColumn;      // the owner row's id on a record
  const char* ownerParameter;   // the calls' owner ("project_id_input")
  const char* ownerHeader;      // the function's owner ("x-project-id")
  const char* view;             // the capability of reads
  const char* manage;           // the capability of uploads and metadata
  const char* archive;          // the capability of archiving and restoring
  const char* getRpc;           // the record with its versions
  const char* commandRpc;       // "metadata", "archive" and "restore"
  const char* function;         // the bytes' function
  const char* operationHeader;  // the function's "upload" or "download"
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
// What an area adds to the shared calls: its owner row, its record shape and the columns of its own.
class OwnedDocumentArea {
 public:
  explicit OwnedDocumentArea(const OwnedDocuments& tables) : tables(tables) {}
  virtual ~OwnedDocumentArea() = default;
  OwnedDocumentArea(const OwnedDocumentArea&) = delete;
  OwnedDocumentArea& operator=(const OwnedDocumentArea&) = delete;

  // The organization's owner row; refused with 42501 when there is none (not found looks the same).
  virtual kit::Json owner(const kit::backend::testing::FakeBackend& backend, const std::string& organization,
                          const std::string& ownerId) const = 0;
  // Refused with 22023 when the owner takes no changes.
  virtual void requireWritable(const kit::Json& owner) const = 0;
  // A record as the calls answer it.
  virtual kit::Json recordJson(const kit::backend::testing::FakeBackend& backend,
                               const kit::Json& row) const = 0;
  // The metadata command's payload onto the record.
  virtual kit::Json editMetadata(const kit::backend::testing::FakeBackend& backend,
                                 const std::string& ownerId, kit::Json row,
                                 const kit::Json& payload) const = 0;
  // Whether an upload of that type (by its file's name) is kept.
  virtual bool keepsType(const std::string& mime) const = 0;
  // A new record's columns of the area's own, from the upload's headers; refused before the budget is
  // charged.
  virtual void addNewRecordColumns(const kit::backend::testing::FakeBackend& backend,
                                   const kit::http::Request& request, const std::string& ownerId,
                                   kit::JsonObjectBuilder& row) const = 0;

  const OwnedDocuments tables;
};

// The get call: the owner's record with a page of its versions.
kit::Json ownedDocumentDetail(const OwnedDocumentArea& area,
                              const kit::backend::testing::FakeBackend& backend,
                              const OrganizationCaller& caller, const kit::Json& params);
// The command call ("metadata" with the manage right, "archive" and "restore" with the archive right),
// replayed per request id.
kit::Json applyOwnedDocumentCommand(const OwnedDocumentArea& area,
                                    kit::backend::testing::FakeBackend& backend,
                                    const kit::backend::testing::CallContext& context,
                                    const kit::Json& params);
// The function's upload with the manage right: a new record ("x-expected-revision" 0, "x-document-kind") or
// a next version of one ("x-document-id"), replayed per request id; "<prefix>.invalid_file" (400) for a type
// the area does not keep or bytes that do not fit.
kit::http::Response uploadOwnedDocument(const OwnedDocumentArea& area,
                                        kit::backend::testing::FakeBackend& backend,
                                        const kit::http::Request& request,
                                        const kit::backend::testing::CallContext& context);

// A download of the area's function, with the area's own rights.
using OwnedDownload = kit::http::Response (*)(kit::backend::testing::FakeBackend& backend,
                                              const kit::http::Request& request,
                                              const kit::backend::testing::CallContext& context);
// Registers the get call (with the view right), the command call and the function over `backend`; the
// function answers "upload" (its budget refusals P5175 and P5176 as 409 quota_unconfigured and 413
// quota_exceeded) and "download" by its operation header, for a signed-in caller only. `area` outlives
// the backend's handlers.
void installOwnedDocuments(kit::backend::testing::FakeBackend& backend, const OwnedDocumentArea& area,
                           OwnedDownload download);

}  // namespace talvaris::localbackend
