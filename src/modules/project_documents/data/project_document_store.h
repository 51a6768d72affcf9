// ProjectDocumentStore: a project's documents over the backend: pages of documents with the file budget,
// one document with a page of its versions, metadata and archive commands, and the transfer of file bytes.
// Refusals throw ProjectDocumentFailure, malformed replies kit::FormatError. Guarantees callers rely on:
// every record belongs to the asked organization and project (and document); pages hold at most 50
// entries with a cursor equal to the last one; an upload's result carries a verified current version of
// exactly the sent bytes; a download's bytes are exactly the version's size and SHA-256.
//
//   ProjectDocumentListQuery query{.organizationId = org, .projectId = project};
//   ProjectDocumentPage page = co_await store->list(std::move(query));
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/project_documents/model/project_document.h"

namespace talvaris::project_documents {

struct ProjectDocumentListQuery {
  std::optional<ProjectDocumentId> afterId{};  // the last document of the page before
  OrganizationId organizationId;
  ProjectId projectId;
  bool includeArchived = false;
  std::optional<ProjectDocumentPurpose> purpose{};
  std::optional<projects::ProjectSpecialtyId> specialtyId{};
  std::optional<projects::ProjectWorkItemId> stageId{};
};

struct ProjectDocumentCommand {
  std::string command{};  // "archive", "restore", "metadata"
  ProjectDocumentId documentId;
  std::int64_t expectedRevision = 0;
  OrganizationId organizationId;
  kit::Json payload{};  // an object
  ProjectId projectId;
  std::string requestId{};
};

struct ProjectDocumentUpload {
  std::string bytes{};
  std::int64_t expectedRevision = 0;  // 0 for a new document
  std::string fileName{};
  ProjectDocumentKind kind = ProjectDocumentKind::documentation;
  OrganizationId organizationId;
  ProjectId projectId;
  std::string requestId{};
  std::optional<ProjectDocumentId> documentId{};  // a new version of this document
  std::set<ProjectDocumentPurpose> purposes{};
  std::optional<projects::ProjectWorkItemId> stageId{};
};

class ProjectDocumentStore {
 public:
  virtual ~ProjectDocumentStore() = default;
  virtual kit::Future<ProjectDocumentPage> list(ProjectDocumentListQuery query) = 0;
  virtual kit::Future<ProjectDocumentDetail> get(std::optional<std::int64_t> afterVersion,
                                                 ProjectDocumentId documentId, OrganizationId organizationId,
                                                 ProjectId projectId) = 0;
  virtual kit::Future<ProjectDocument> command(ProjectDocumentCommand command) = 0;
  // 0 bytes or more than 8 MiB: "project_documents.invalid_file" without a transfer.
  virtual kit::Future<ProjectDocument> upload(ProjectDocumentUpload upload) = 0;
  // A version that is not verified: "project_documents.unverified" without a transfer.
  virtual kit::Future<ProjectDocumentDownload> download(OrganizationId organizationId, ProjectId projectId,
                                                        ProjectDocumentVersion version) = 0;
};

}  // namespace talvaris::project_documents
