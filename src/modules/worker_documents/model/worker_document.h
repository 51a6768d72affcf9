// The worker document records as the backend sends them, each read strictly: a document on a worker's
// file (title, kind, archive time, current version, the position it is filed under), one stored file
// version (PDF or an image), a page of one level (the positions, or the files of one position) with the
// organization's file budget, and one document with a page of its versions. A malformed value is a
// kit::FormatError naming the rule it broke; the messages are diagnostics, screens show their own texts.
//
//   WorkerDocument document = WorkerDocument::fromJson(reply);
//   if (!document.parentDocumentId) ...  // a position
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/document_records.h"
#include "src/backend_adapters/document_upload.h"
#include "src/core/ids.h"
#include "src/modules/worker_documents/model/worker_document_ids.h"
#include "src/modules/workforce/model/workforce_ids.h"
#include "src/organizations/file_budget/organization_file_budget.h"

namespace talvaris::worker_documents {

// In picker order; the wire value is the name.
enum class WorkerDocumentKind { documentation, agreement, protocol, photo, other };
inline constexpr WorkerDocumentKind kWorkerDocumentKinds[] = {
    WorkerDocumentKind::documentation, WorkerDocumentKind::agreement, WorkerDocumentKind::protocol,
    WorkerDocumentKind::photo, WorkerDocumentKind::other};
std::string_view workerDocumentKindName(WorkerDocumentKind kind);
// The member of that name, else kit::FormatError "Invalid document kind".
WorkerDocumentKind parseWorkerDocumentKind(const kit::Json& value);

inline constexpr std::size_t kWorkerDocumentTitleLimit = 180;  // UTF-16 units

// PDF (8 MiB), PNG, JPEG or WebP (2 MiB).
using WorkerDocumentVersion = DocumentVersionRecord;
WorkerDocumentVersion readWorkerDocumentVersion(const kit::Json& value);

struct WorkerDocument {
  WorkerDocumentId documentId;
  OrganizationId organizationId;
  workforce::WorkerId workerId;
  std::string title;  // 1..180 UTF-16 units, as sent
  std::int64_t revision = 1;
  WorkerDocumentKind kind = WorkerDocumentKind::documentation;
  std::optional<kit::DateTime> archivedAt;
  std::optional<WorkerDocumentVersion> currentVersion;
  std::optional<WorkerDocumentId> parentDocumentId;  // none: a position

  bool isArchived() const { return archivedAt.has_value(); }
  bool isPosition() const { return !parentDocumentId.has_value(); }
  // Title, ids, revision, kind, dates, archive time, parent, current version; the first broken rule decides.
  static WorkerDocument fromJson(const kit::Json& value);
  // What the transfer checks of an upload receipt.
  StoredDocumentView receipt() const;
  friend bool operator==(const WorkerDocument&, const WorkerDocument&) = default;
};

struct WorkerDocumentPage {
  std::optional<OrganizationFileBudget> budget;
  std::vector<WorkerDocument> documents;
  std::optional<WorkerDocumentId> nextCursor;  // the last document's id
};

using WorkerDocumentDetail = DocumentDetail<WorkerDocument>;
using WorkerDocumentDownload = DocumentDownload;

// "worker_documents.<reason>", as DocumentFamilyFailure lists them.
class WorkerDocumentFailure : public DocumentFamilyFailure {
 public:
  using DocumentFamilyFailure::DocumentFamilyFailure;
};

// The text key a screen shows for any error (documentErrorKey).
std::string workerDocumentErrorKey(const std::exception_ptr& error);

}  // namespace talvaris::worker_documents
