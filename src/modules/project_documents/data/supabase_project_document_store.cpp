// The project document adapter.
#include "src/modules/project_documents/data/supabase_project_document_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"

namespace talvaris::project_documents {

// Translates the module's typed queries, commands and uploads into the form the shared document
// skeleton takes, and hands back what it returns. The ProjectDocumentWire functions supply the
// failure type, mime types, refusal table and channel for project documents. Of the store's
// operations, list builds its own parameters and reads the reply itself, because a project page
// has its own filters and a file budget; the others rearrange their arguments and forward to
// documents_.
std::exception_ptr ProjectDocumentWire::failure(std::string code) {
  return std::make_exception_ptr(ProjectDocumentFailure(std::move(code)));
}
std::span<const std::string_view> ProjectDocumentWire::mimeTypes() {
  return kProjectDocumentMimeTypes;
}
const RefusalCodeTable& ProjectDocumentWire::refusals() {
  return projectDocumentRefusalCodes();
}
const DocumentChannel& ProjectDocumentWire::channel() {
  return projectDocumentsChannel();
}

const RefusalCodeTable& projectDocumentRefusalCodes() {
  // Built on the first call and kept until the program ends, so the returned reference can be
  // held. Initialization of a local static is thread-safe.
  static const RefusalCodeTable table = documentRefusalCodes("project_documents");
  return table;
}

kit::Future<ProjectDocumentPage> SupabaseProjectDocumentStore::list(ProjectDocumentListQuery query) {
  kit::JsonObjectBuilder params;
  // A filter that is not set is left out of the parameters instead of being sent as null. With
  // only the purpose given, the request has purpose_input but neither specialty_id_input nor
  // stage_id_input.
  if (query.specialtyId) params.set("specialty_id_input", query.specialtyId->value());
  if (query.stageId) params.set("stage_id_input", query.stageId->value());
  if (query.purpose) params.set("purpose_input", std::string(projectDocumentPurposeName(*query.purpose)));
  params.set("organization_id_input", query.organizationId.value());
  params.set("project_id_input", query.projectId.value());
  // Unlike the filters, the cursor is sent even when it is absent, as null for the first page.
  params.set("after_id_input", idOrNull(query.afterId));
  params.set("include_archived_input", query.includeArchived);
  const kit::Json reply =
      co_await documents_.rpc("list_my_project_documentation_v1", std::move(params).build());
  // query was taken by value, so it lives in the coroutine frame and its ids can still be read
  // after the await.
  auto [items, nextCursor] =
      Documents::readPage(reply, {.organizationId = query.organizationId, .ownerId = query.projectId});
  // The budget is required: without an object there the whole list fails, even if the rows were
  // read.
  co_return ProjectDocumentPage{.budget = OrganizationFileBudget::fromJson(documentObject(reply["budget"])),
                                .items = std::move(items),
                                .nextCursor = std::move(nextCursor)};
}

kit::Future<ProjectDocumentDetail> SupabaseProjectDocumentStore::get(std::optional<std::int64_t> afterVersion,
                                                                     ProjectDocumentId documentId,
                                                                     OrganizationId organizationId,
                                                                     ProjectId projectId) {
  return documents_.get(afterVersion, std::move(documentId), std::move(organizationId), std::move(projectId));
}

kit::Future<ProjectDocument> SupabaseProjectDocumentStore::command(ProjectDocumentCommand command) {
  // The arguments go by position, in the skeleton's order and not the struct's. Each member is
  // moved once, so the order in which they are evaluated does not matter.
  return documents_.command(std::move(command.organizationId), std::move(command.projectId),
                            std::move(command.documentId), command.expectedRevision,
                            std::move(command.requestId), std::move(command.command),
                            std::move(command.payload));
}

kit::Future<ProjectDocument> SupabaseProjectDocumentStore::upload(ProjectDocumentUpload upload) {
  // Ids and enums become plain strings here. The members are copied, which leaves upload intact
  // for the loop and the bytes below. An absent documentId stays nullopt, which means a new
  // document.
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
  // The caller's order of purposes is kept, and duplicates are not removed.
  for (ProjectDocumentPurpose purpose : upload.purposes)
    transfer.purposes.emplace_back(projectDocumentPurposeName(purpose));
  // The bytes are moved last, as nothing reads upload afterwards.
  return documents_.upload(std::move(transfer), std::move(upload.bytes));
}

kit::Future<ProjectDocumentDownload> SupabaseProjectDocumentStore::download(OrganizationId organizationId,
                                                                            ProjectId projectId,
                                                                            ProjectDocumentVersion version) {
  return documents_.download(std::move(organizationId), std::move(projectId), std::move(version));
}

}  // namespace talvaris::project_documents
