// WorkerDocumentStore: a worker's documents over the backend, one level at a time (the positions, or the
// files of one position) with the file budget, one document with a page of its versions, metadata and
// archive commands, and the transfer of file bytes. Refusals throw WorkerDocumentFailure, malformed replies
// kit::FormatError. Guarantees callers rely on: every record belongs to the asked organization and worker
// (and parent, and document); pages hold at most 50 entries with a cursor equal to the last one; an
// upload's result carries a verified current version of exactly the sent bytes; a download's bytes are
// exactly the version's size and SHA-256.
//
//   WorkerDocumentListQuery query{.organizationId = org, .workerId = worker};
//   WorkerDocumentPage page = co_await store->list(std::move(query));
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/worker_documents/model/worker_document.h"

namespace talvaris::worker_documents {

struct WorkerDocumentListQuery {
  std::optional<WorkerDocumentId> afterId{};  // the last document of the page before
  bool includeArchived = false;
  OrganizationId organizationId;
  std::optional<WorkerDocumentId> parentDocumentId{};  // none: the positions
  workforce::WorkerId workerId;
};

struct WorkerDocumentCommand {
  std::string command{};  // "archive", "restore", "metadata"
  WorkerDocumentId documentId;
  std::int64_t expectedRevision = 0;
  OrganizationId organizationId;
  kit::Json payload = kit::Json::object();  // metadata: {"title", "kind"}
  std::string requestId{};
  workforce::WorkerId workerId;
};

struct WorkerDocumentUpload {
  std::string bytes{};
  std::int64_t expectedRevision = 0;
  std::string fileName{};
  WorkerDocumentKind kind = WorkerDocumentKind::documentation;
  OrganizationId organizationId;
  std::string requestId{};
  workforce::WorkerId workerId;
  std::optional<WorkerDocumentId> documentId{};        // a new version of this document
  std::optional<WorkerDocumentId> parentDocumentId{};  // a new file under this position
};

class WorkerDocumentStore {
 public:
  virtual ~WorkerDocumentStore() = default;
  virtual kit::Future<WorkerDocumentPage> list(WorkerDocumentListQuery query) = 0;
  virtual kit::Future<WorkerDocumentDetail> get(std::optional<std::int64_t> afterVersion,
                                                WorkerDocumentId documentId, OrganizationId organizationId,
                                                workforce::WorkerId workerId) = 0;
  virtual kit::Future<WorkerDocument> command(WorkerDocumentCommand command) = 0;
  virtual kit::Future<WorkerDocument> upload(WorkerDocumentUpload upload) = 0;
  virtual kit::Future<WorkerDocumentDownload> download(OrganizationId organizationId,
                                                       WorkerDocumentVersion version,
                                                       workforce::WorkerId workerId) = 0;
};

}  // namespace talvaris::worker_documents
