// SupabaseProjectDocumentStore: ProjectDocumentStore over the backend: the RPCs
// list_my_project_documentation_v1, get_my_project_documentation_v1 and apply_my_project_document_command,
// and the "project-documents" function for the bytes (src/backend_adapters/document_upload.h,
// document_download.h). RPC refusals map by projectDocumentRefusalCodes.
//
//   auto store = std::make_shared<SupabaseProjectDocumentStore>(client);
#pragma once

#include <memory>

#include "src/modules/project_documents/data/project_document_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::project_documents {

const RefusalCodeTable& projectDocumentRefusalCodes();

class SupabaseProjectDocumentStore final : public ProjectDocumentStore {
 public:
  explicit SupabaseProjectDocumentStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<ProjectDocumentPage> list(ProjectDocumentListQuery query) override;
  kit::Future<ProjectDocumentDetail> get(std::optional<std::int64_t> afterVersion,
                                         ProjectDocumentId documentId, OrganizationId organizationId,
                                         ProjectId projectId) override;
  kit::Future<ProjectDocument> command(ProjectDocumentCommand command) override;
  kit::Future<ProjectDocument> upload(ProjectDocumentUpload upload) override;
  kit::Future<ProjectDocumentDownload> download(OrganizationId organizationId, ProjectId projectId,
                                                ProjectDocumentVersion version) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::project_documents
