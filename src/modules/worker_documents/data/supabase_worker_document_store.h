// SupabaseWorkerDocumentStore: WorkerDocumentStore over the backend: the RPCs
// list_my_worker_document_position_files, get_my_worker_document and apply_my_worker_document_command,
// and the "worker-documents" function for the bytes (src/backend_adapters/document_upload.h,
// document_download.h). RPC refusals map by workerDocumentRefusalCodes.
//
//   auto store = std::make_shared<SupabaseWorkerDocumentStore>(client);
#pragma once

#include <memory>

#include "src/modules/worker_documents/data/worker_document_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::worker_documents {

const RefusalCodeTable& workerDocumentRefusalCodes();

class SupabaseWorkerDocumentStore final : public WorkerDocumentStore {
 public:
  explicit SupabaseWorkerDocumentStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<WorkerDocumentPage> list(WorkerDocumentListQuery query) override;
  kit::Future<WorkerDocumentDetail> get(std::optional<std::int64_t> afterVersion, WorkerDocumentId documentId,
                                        OrganizationId organizationId, WorkerId workerId) override;
  kit::Future<WorkerDocument> command(WorkerDocumentCommand command) override;
  kit::Future<WorkerDocument> upload(WorkerDocumentUpload upload) override;
  kit::Future<WorkerDocumentDownload> download(OrganizationId organizationId, WorkerDocumentVersion version,
                                               WorkerId workerId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::worker_documents
