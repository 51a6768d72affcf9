// The worker document adapter.
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/document_download.h"
#include "src/backend_adapters/document_rpc.h"
#include "src/backend_adapters/document_transfer_channel.h"
#include "src/backend_adapters/document_upload.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::worker_documents {
namespace {

std::exception_ptr documentFailure(std::string code) {
  return std::make_exception_ptr(WorkerDocumentFailure(std::move(code)));
}

kit::Future<kit::Json> callWorkerDocumentRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                             kit::Json params) {
  return callDocumentRpc(std::move(client), std::move(name), std::move(params), workerDocumentRefusalCodes(),
                         &documentFailure);
}

WorkerDocument scopedDocument(const kit::Json& value, const DocumentScope<WorkerDocument, WorkerId>& scope) {
  return talvaris::scopedDocument<WorkerDocument>(value, &WorkerDocument::workerId, scope);
}

bool isParent(const kit::Json& value, const std::optional<WorkerDocumentId>& expected) {
  return expected ? isDocumentText(value, expected->value()) : value.isNull();
}

}  // namespace

const RefusalCodeTable& workerDocumentRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "worker_documents.access_denied"},
       {{"40001"}, "worker_documents.revision_conflict"},
       {{"P5175"}, "worker_documents.quota_unconfigured"},
       {{"P5176"}, "worker_documents.quota_exceeded"},
       {{"P5177"}, "worker_documents.unverified"},
       {{"22023", "22P02", "23514", "23502", "23505"}, "worker_documents.invalid_input"}},
      "worker_documents.unconfirmed");
  return table;
}

kit::Future<WorkerDocumentPage> SupabaseWorkerDocumentStore::list(WorkerDocumentListQuery query) {
  const kit::Json params{{"organization_id_input", query.organizationId.value()},
                         {"worker_id_input", query.workerId.value()},
                         {"after_id_input", idOrNull(query.afterId)},
                         {"parent_document_id_input", idOrNull(query.parentDocumentId)},
                         {"include_archived_input", query.includeArchived}};
  const kit::Json reply =
      co_await callWorkerDocumentRpc(client_, "list_my_worker_document_position_files", params);
  const kit::Json& documents = reply["documents"];
  if (!isDocumentSchemaOne(reply["schemaVersion"]) ||
      !isDocumentText(reply["organizationId"], query.organizationId.value()) ||
      !isDocumentText(reply["workerId"], query.workerId.value()) ||
      !isParent(reply["parentDocumentId"], query.parentDocumentId) || !documents.isArray())
    throw kit::FormatError("Invalid document page");
  WorkerDocumentPage page;
  std::vector<WorkerDocumentId> ids;
  for (const kit::Json& item : documents.elements()) {
    page.documents.push_back(
        scopedDocument(item, {.organizationId = query.organizationId, .ownerId = query.workerId}));
    ids.push_back(page.documents.back().documentId);
  }
  const kit::Json& cursor = reply["nextCursor"];
  if (!cursor.isNull()) page.nextCursor = typedDocumentId<WorkerDocumentId>(cursor);
  for (const WorkerDocument& document : page.documents) {
    if (document.parentDocumentId != query.parentDocumentId)
      throw kit::FormatError("Invalid document page cursor");
  }
  checkDocumentPageIds(ids, page.nextCursor);
  const kit::Json& budget = reply["budget"];
  if (!budget.isNull()) page.budget = OrganizationFileBudget::fromJson(documentObject(budget));
  co_return page;
}

kit::Future<WorkerDocumentDetail> SupabaseWorkerDocumentStore::get(std::optional<std::int64_t> afterVersion,
                                                                   WorkerDocumentId documentId,
                                                                   OrganizationId organizationId,
                                                                   WorkerId workerId) {
  kit::Json params = documentDetailParams(DocumentOwner::of("worker_id_input", workerId), organizationId,
                                          documentId, afterVersion);
  const kit::Json reply =
      co_await callWorkerDocumentRpc(client_, "get_my_worker_document", std::move(params));
  co_return readDocumentDetail<WorkerDocumentDetail>(
      reply, kWorkerDocumentMimeTypes, &WorkerDocument::workerId,
      {.organizationId = organizationId, .ownerId = workerId, .documentId = documentId});
}

kit::Future<WorkerDocument> SupabaseWorkerDocumentStore::command(WorkerDocumentCommand command) {
  kit::Json params = documentCommandParams(
      DocumentOwner::of("worker_id_input", command.workerId), command.organizationId, command.documentId,
      command.expectedRevision, command.requestId, command.command, command.payload);
  const kit::Json reply =
      co_await callWorkerDocumentRpc(client_, "apply_my_worker_document_command", std::move(params));
  co_return scopedDocument(reply, {.organizationId = command.organizationId,
                                   .ownerId = command.workerId,
                                   .documentId = command.documentId});
}

kit::Future<WorkerDocument> SupabaseWorkerDocumentStore::upload(WorkerDocumentUpload upload) {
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
  std::optional<WorkerDocument> stored;
  DocumentReceiptReader read = [&stored](const kit::Json& value) {
    stored = WorkerDocument::fromJson(value);
    return stored->receipt();
  };
  (void)co_await uploadDocument(client_, workerDocumentsChannel(), std::move(transfer),
                                std::move(upload.bytes), std::move(read), &documentFailure);
  co_return *stored;
}

kit::Future<WorkerDocumentDownload> SupabaseWorkerDocumentStore::download(OrganizationId organizationId,
                                                                          WorkerDocumentVersion version,
                                                                          WorkerId workerId) {
  const std::string name = version.safeFileName;
  std::string bytes = co_await downloadDocument(client_, workerDocumentsChannel(), organizationId,
                                                workerId.value(), version.view(), &documentFailure);
  co_return WorkerDocumentDownload{.bytes = std::move(bytes), .safeFileName = name};
}

}  // namespace talvaris::worker_documents
