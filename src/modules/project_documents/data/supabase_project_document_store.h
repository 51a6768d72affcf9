// SupabaseProjectDocumentStore: ProjectDocumentStore over the backend: the RPCs
// list_my_project_documentation_v1, get_my_project_documentation_v1 and apply_my_project_document_command,
// and the "project-documents" function for the bytes (src/backend_adapters/document_upload.h,
// document_download.h). RPC refusals map by projectDocumentRefusalCodes.
//
//   auto store = std::make_shared<SupabaseProjectDocumentStore>(client);
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "src/backend_adapters/document_store.h"
#include "src/modules/project_documents/data/project_document_store.h"

namespace talvaris::project_documents {

// Plugs project documents into the generic DocumentStoreSkeleton. ProjectDocumentWire is a
// stateless traits type that the skeleton takes as its template argument, so names and types are
// fixed at compile time. SupabaseProjectDocumentStore puts the ProjectDocumentStore interface in
// front of that skeleton and keeps no state of its own besides it.
const RefusalCodeTable& projectDocumentRefusalCodes();

// What the project documents' wire names (DocumentStoreSkeleton).
struct ProjectDocumentWire {
  using Document = ProjectDocument;
  using Owner = ProjectId;
  // A pointer to member, with which generic code can read the owner as document.*kOwner without
  // knowing the field's name.
  static constexpr auto kOwner = &ProjectDocument::projectId;
  // list() spells this parameter name out itself, so a rename has to change both places.
  static constexpr std::string_view kOwnerParameter = "project_id_input";
  static constexpr std::string_view kOwnerField = "projectId";
  // The list RPC is not among these names because list() calls it directly.
  static constexpr std::string_view kDetailRpc = "get_my_project_documentation_v1";
  static constexpr std::string_view kCommandRpc = "apply_my_project_document_command";
  static std::span<const std::string_view> mimeTypes();
  static const RefusalCodeTable& refusals();
  static const DocumentChannel& channel();
  static std::exception_ptr failure(std::string code);
};

class SupabaseProjectDocumentStore final : public ProjectDocumentStore {
 public:
  explicit SupabaseProjectDocumentStore(std::shared_ptr<kit::backend::Client> client)
      : documents_(std::move(client)) {}
  kit::Future<ProjectDocumentPage> list(ProjectDocumentListQuery query) override;
  kit::Future<ProjectDocumentDetail> get(std::optional<std::int64_t> afterVersion,
                                         ProjectDocumentId documentId, OrganizationId organizationId,
                                         ProjectId projectId) override;
  kit::Future<ProjectDocument> command(ProjectDocumentCommand command) override;
  kit::Future<ProjectDocument> upload(ProjectDocumentUpload upload) override;
  kit::Future<ProjectDocumentDownload> download(OrganizationId organizationId, ProjectId projectId,
                                                ProjectDocumentVersion version) override;

 private:
  using Documents = DocumentStoreSkeleton<ProjectDocumentWire>;
  // list() is a coroutine that reaches this member through the store, so the store must still be
  // alive when its body runs.
  Documents documents_;
};

}  // namespace talvaris::project_documents
