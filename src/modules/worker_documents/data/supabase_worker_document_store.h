// SupabaseWorkerDocumentStore: WorkerDocumentStore over the backend: the RPCs
// list_my_worker_document_position_files, get_my_worker_document and apply_my_worker_document_command,
// and the "worker-documents" function for the bytes (src/backend_adapters/document_upload.h,
// document_download.h). RPC refusals map by workerDocumentRefusalCodes.
//
//   auto store = std::make_shared<SupabaseWorkerDocumentStore>(client);
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "src/backend_adapters/document_store.h"
#include "src/modules/worker_documents/data/worker_document_store.h"

namespace talvaris::worker_documents {

// Each call returns the same table; WorkerDocumentWire::refusals passes it on to the skeleton.
const RefusalCodeTable& workerDocumentRefusalCodes();

// What the worker documents' wire names (DocumentStoreSkeleton).
struct WorkerDocumentWire {
  using Document = WorkerDocument;
  using Owner = workforce::WorkerId;
  // A pointer to the member that holds the owner, so generic code can read it from a document
  // without knowing the field's name.
  static constexpr auto kOwner = &WorkerDocument::workerId;
  // The owner has two names on the wire: this one as an RPC parameter, and the camel-case one
  // below as a JSON field.
  static constexpr std::string_view kOwnerParameter = "worker_id_input";
  static constexpr std::string_view kOwnerField = "workerId";
  // The list RPC has no constant here because SupabaseWorkerDocumentStore::list calls it directly;
  // the detail and command calls run through the skeleton.
  static constexpr std::string_view kDetailRpc = "get_my_worker_document";
  static constexpr std::string_view kCommandRpc = "apply_my_worker_document_command";
  static std::span<const std::string_view> mimeTypes();
  static const RefusalCodeTable& refusals();
  static const DocumentChannel& channel();
  static std::exception_ptr failure(std::string code);
};

// Only list has logic of its own, for the parent level and the budget. The other operations
// rearrange their arguments and hand over to the skeleton, which reads the names and tables of
// WorkerDocumentWire.
class SupabaseWorkerDocumentStore final : public WorkerDocumentStore {
 public:
  explicit SupabaseWorkerDocumentStore(std::shared_ptr<kit::backend::Client> client)
      : documents_(std::move(client)) {}
  kit::Future<WorkerDocumentPage> list(WorkerDocumentListQuery query) override;
  kit::Future<WorkerDocumentDetail> get(std::optional<std::int64_t> afterVersion, WorkerDocumentId documentId,
                                        OrganizationId organizationId, workforce::WorkerId workerId) override;
  kit::Future<WorkerDocument> command(WorkerDocumentCommand command) override;
  kit::Future<WorkerDocument> upload(WorkerDocumentUpload upload) override;
  kit::Future<WorkerDocumentDownload> download(OrganizationId organizationId, WorkerDocumentVersion version,
                                               workforce::WorkerId workerId) override;

 private:
  using Documents = DocumentStoreSkeleton<WorkerDocumentWire>;
  // The only state. It is built from the shared client, and each operation goes through it.
  Documents documents_;
};

}  // namespace talvaris::worker_documents
