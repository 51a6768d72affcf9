// The project document adapter.
#include "src/modules/project_documents/data/supabase_project_document_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/document_download.h"
#include "src/backend_adapters/document_rpc.h"
#include "src/backend_adapters/document_transfer_channel.h"
#include "src/backend_adapters/document_upload.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::project_documents {
namespace {

std::exception_ptr documentFailure(std::string code) {
  return std::make_exception_ptr(ProjectDocumentFailure(std::move(code)));
}

kit::Future<kit::Json> callProjectDocumentRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                              kit::Json params) {
  return callDocumentRpc(std::move(client), std::move(name), std::move(params), projectDocumentRefusalCodes(),
                         &documentFailure);
}

ProjectDocument scopedDocument(const kit::Json& value,
                               const DocumentScope<ProjectDocument, ProjectId>& scope) {
  return talvaris::scopedDocument<ProjectDocument>(value, &ProjectDocument::projectId, scope);
}

}  // namespace

const RefusalCodeTable& projectDocumentRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "project_documents.access_denied"},
       {{"40001"}, "project_documents.revision_conflict"},
       {{"P5175"}, "project_documents.quota_unconfigured"},
       {{"P5176"}, "project_documents.quota_exceeded"},
       {{"P5177"}, "project_documents.unverified"},
       {{"22023", "22P02", "23514", "23502", "23505"}, "project_documents.invalid_input"}},
      "project_documents.unconfirmed");
  return table;
}

kit::Future<ProjectDocumentPage> SupabaseProjectDocumentStore::list(ProjectDocumentListQuery query) {
  kit::JsonObjectBuilder params;
  if (query.specialtyId) params.set("specialty_id_input", query.specialtyId->value());
  if (query.stageId) params.set("stage_id_input", query.stageId->value());
  if (query.purpose) params.set("purpose_input", std::string(projectDocumentPurposeName(*query.purpose)));
  params.set("organization_id_input", query.organizationId.value());
  params.set("project_id_input", query.projectId.value());
  params.set("after_id_input", idOrNull(query.afterId));
  params.set("include_archived_input", query.includeArchived);
  const kit::Json reply =
      co_await callProjectDocumentRpc(client_, "list_my_project_documentation_v1", std::move(params).build());
  const kit::Json& documents = reply["documents"];
  if (!isDocumentSchemaOne(reply["schemaVersion"]) ||
      !isDocumentText(reply["organizationId"], query.organizationId.value()) ||
      !isDocumentText(reply["projectId"], query.projectId.value()) || !documents.isArray())
    throw kit::FormatError("Invalid document page");
  ProjectDocumentPage page;
  std::vector<ProjectDocumentId> ids;
  for (const kit::Json& item : documents.elements()) {
    page.items.push_back(
        scopedDocument(item, {.organizationId = query.organizationId, .ownerId = query.projectId}));
    ids.push_back(page.items.back().documentId);
  }
  const kit::Json& cursor = reply["nextCursor"];
  if (!cursor.isNull()) page.nextCursor = typedDocumentId<ProjectDocumentId>(cursor);
  checkDocumentPageIds(ids, page.nextCursor);
  page.budget = OrganizationFileBudget::fromJson(documentObject(reply["budget"]));
  co_return page;
}

kit::Future<ProjectDocumentDetail> SupabaseProjectDocumentStore::get(std::optional<std::int64_t> afterVersion,
                                                                     ProjectDocumentId documentId,
                                                                     OrganizationId organizationId,
                                                                     ProjectId projectId) {
  kit::Json params = documentDetailParams(DocumentOwner::of("project_id_input", projectId), organizationId,
                                          documentId, afterVersion);
  const kit::Json reply =
      co_await callProjectDocumentRpc(client_, "get_my_project_documentation_v1", std::move(params));
  co_return readDocumentDetail<ProjectDocumentDetail>(
      reply, kProjectDocumentMimeTypes, &ProjectDocument::projectId,
      {.organizationId = organizationId, .ownerId = projectId, .documentId = documentId});
}

kit::Future<ProjectDocument> SupabaseProjectDocumentStore::command(ProjectDocumentCommand command) {
  kit::Json params = documentCommandParams(
      DocumentOwner::of("project_id_input", command.projectId), command.organizationId, command.documentId,
      command.expectedRevision, command.requestId, command.command, command.payload);
  const kit::Json reply =
      co_await callProjectDocumentRpc(client_, "apply_my_project_document_command", std::move(params));
  co_return scopedDocument(reply, {.organizationId = command.organizationId,
                                   .ownerId = command.projectId,
                                   .documentId = command.documentId});
}

kit::Future<ProjectDocument> SupabaseProjectDocumentStore::upload(ProjectDocumentUpload upload) {
  DocumentUpload transfer{
      .organizationId = upload.organizationId,
      .parentId = upload.projectId.value(),
      .documentId = upload.documentId ? std::optional(upload.documentId->value()) : std::nullopt,
      .expectedRevision = upload.expectedRevision,
      .requestId = upload.requestId,
      .kind = std::string(projectDocumentKindName(upload.kind)),
      .stageId = upload.stageId ? std::optional(upload.stageId->value()) : std::nullopt,
      .purposes = {},
      .fileName = upload.fileName};
  for (ProjectDocumentPurpose purpose : upload.purposes)
    transfer.purposes.emplace_back(projectDocumentPurposeName(purpose));
  std::optional<ProjectDocument> stored;
  DocumentReceiptReader read = [&stored](const kit::Json& value) {
    stored = ProjectDocument::fromJson(value);
    return stored->receipt();
  };
  (void)co_await uploadDocument(client_, projectDocumentsChannel(), std::move(transfer),
                                std::move(upload.bytes), std::move(read), &documentFailure);
  co_return *stored;
}

kit::Future<ProjectDocumentDownload> SupabaseProjectDocumentStore::download(OrganizationId organizationId,
                                                                            ProjectId projectId,
                                                                            ProjectDocumentVersion version) {
  const std::string name = version.safeFileName;
  std::string bytes = co_await downloadDocument(client_, projectDocumentsChannel(), organizationId,
                                                projectId.value(), version.view(), &documentFailure);
  co_return ProjectDocumentDownload{.bytes = std::move(bytes), .safeFileName = name};
}

}  // namespace talvaris::project_documents
