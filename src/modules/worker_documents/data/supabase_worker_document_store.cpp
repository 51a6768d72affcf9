// The worker document adapter.
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"

namespace talvaris::worker_documents {
namespace {

// Tells whether the parent echoed by a page is the one asked for. Without an expected parent only
// null will do; with one, the value must be that id's text. A query inside position A is thus not
// answered by a page that echoes null or position B.
bool isParent(const kit::Json& value, const std::optional<WorkerDocumentId>& expected) {
  return expected ? isDocumentText(value, expected->value()) : value.isNull();
}

}  // namespace

// Wraps the code in an exception pointer instead of throwing, so the caller chooses when it is
// raised.
std::exception_ptr WorkerDocumentWire::failure(std::string code) {
  return std::make_exception_ptr(WorkerDocumentFailure(std::move(code)));
}
std::span<const std::string_view> WorkerDocumentWire::mimeTypes() {
  return kWorkerDocumentMimeTypes;
}
const RefusalCodeTable& WorkerDocumentWire::refusals() {
  return workerDocumentRefusalCodes();
}
const DocumentChannel& WorkerDocumentWire::channel() {
  return workerDocumentsChannel();
}

// The table is built on the first call and lives until the program ends, so the returned reference
// can be kept. The prefix ties it to this family: a code such as "project_documents.invalid_file"
// isn't one of its codes.
const RefusalCodeTable& workerDocumentRefusalCodes() {
  static const RefusalCodeTable table = documentRefusalCodes("worker_documents");
  return table;
}

// A coroutine that takes the query by value, because the query is used again after the await, when
// a caller's object could be gone.
kit::Future<WorkerDocumentPage> SupabaseWorkerDocumentStore::list(WorkerDocumentListQuery query) {
  // Absent ids are sent as explicit nulls, so the parameter names are the same for the top level
  // and for the inside of a position.
  const kit::Json params{{"organization_id_input", query.organizationId.value()},
                         {"worker_id_input", query.workerId.value()},
                         {"after_id_input", idOrNull(query.afterId)},
                         {"parent_document_id_input", idOrNull(query.parentDocumentId)},
                         {"include_archived_input", query.includeArchived}};
  const kit::Json reply = co_await documents_.rpc("list_my_worker_document_position_files", params);
  // readPage gets the organization and worker the page has to belong to, and the result of the
  // parent check; a wrong echo makes it refuse the page as a whole.
  auto [documents, nextCursor] =
      Documents::readPage(reply, {.organizationId = query.organizationId, .ownerId = query.workerId},
                          isParent(reply["parentDocumentId"], query.parentDocumentId));
  // The echo speaks for the page only, so each document's own parent is compared too. A page that
  // rightly echoes position 1 but holds a file of position 9 is refused here, as is a file in the
  // top-level list.
  for (const WorkerDocument& document : documents) {
    if (document.parentDocumentId != query.parentDocumentId)
      throw kit::FormatError("Invalid document page cursor");
  }
  WorkerDocumentPage page{
      .budget = std::nullopt, .documents = std::move(documents), .nextCursor = nextCursor};
  // A null budget leaves the field empty. Anything else must be an object: a string such as "full"
  // makes documentObject throw, and the whole page fails with it.
  const kit::Json& budget = reply["budget"];
  if (!budget.isNull()) page.budget = OrganizationFileBudget::fromJson(documentObject(budget));
  co_return page;
}

kit::Future<WorkerDocumentDetail> SupabaseWorkerDocumentStore::get(std::optional<std::int64_t> afterVersion,
                                                                   WorkerDocumentId documentId,
                                                                   OrganizationId organizationId,
                                                                   workforce::WorkerId workerId) {
  return documents_.get(afterVersion, std::move(documentId), std::move(organizationId), std::move(workerId));
}

kit::Future<WorkerDocument> SupabaseWorkerDocumentStore::command(WorkerDocumentCommand command) {
  // The arguments go by position, so their order must follow the skeleton's: organization, worker,
  // document, revision, request id, command, payload.
  return documents_.command(std::move(command.organizationId), std::move(command.workerId),
                            std::move(command.documentId), command.expectedRevision,
                            std::move(command.requestId), std::move(command.command),
                            std::move(command.payload));
}

kit::Future<WorkerDocument> SupabaseWorkerDocumentStore::upload(WorkerDocumentUpload upload) {
  // Turns the typed ids into text for the shared transfer. An empty documentId means a new
  // document, a set one a new version of that document. The stage and purposes stay empty, as a
  // worker upload has neither.
  DocumentUpload transfer{
      .organizationId = upload.organizationId,
      .parentId = upload.workerId.value(),
      .documentId = upload.documentId ? std::optional(upload.documentId->value()) : std::nullopt,
      .expectedRevision = upload.expectedRevision,
      .requestId = upload.requestId,
      .kind = std::string(workerDocumentKindName(upload.kind)),
      .stageId = {},
      .purposes = {},
      .fileName = upload.fileName,
      .parentDocumentId =
          upload.parentDocumentId ? std::optional(upload.parentDocumentId->value()) : std::nullopt};
  // The fields above were copied; the bytes are moved, so a large file isn't duplicated.
  return documents_.upload(std::move(transfer), std::move(upload.bytes));
}

kit::Future<WorkerDocumentDownload> SupabaseWorkerDocumentStore::download(OrganizationId organizationId,
                                                                          WorkerDocumentVersion version,
                                                                          workforce::WorkerId workerId) {
  // The order changes here: the interface takes the version before the worker, the skeleton the
  // worker first.
  return documents_.download(std::move(organizationId), std::move(workerId), std::move(version));
}

}  // namespace talvaris::worker_documents
