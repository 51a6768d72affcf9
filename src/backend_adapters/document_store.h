// DocumentStoreSkeleton: the backend side of a document family's store (project and worker documents):
// its RPCs with the family's refusals, the documents of a page in scope, the detail read, the command, and
// the transfer of file bytes through the family's channel. The family's store owns one and names what
// differs in `Wire`:
//
//   struct Wire {
//     using Document = WorkerDocument;                                   // fromJson, receipt()
//     using Owner = WorkerId;
//     static constexpr auto kOwner = &WorkerDocument::workerId;
//     static constexpr std::string_view kOwnerParameter = "worker_id_input";
//     static constexpr std::string_view kOwnerField = "workerId";      // the page's echo
//     static constexpr std::string_view kDetailRpc = "get_my_worker_document";
//     static constexpr std::string_view kCommandRpc = "apply_my_worker_document_command";
//     static std::span<const std::string_view> mimeTypes();
//     static const RefusalCodeTable& refusals();
//     static const DocumentChannel& channel();
//     static std::exception_ptr failure(std::string code);
//   };
//   DocumentStoreSkeleton<Wire> documents(client);
//   co_return co_await documents.command(org, worker, documentId, revision, requestId, "archive", payload);
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/backend_adapters/document_download.h"
#include "src/backend_adapters/document_records.h"
#include "src/backend_adapters/document_rpc.h"
#include "src/backend_adapters/document_upload.h"

namespace talvaris {

template <class Wire>
class DocumentStoreSkeleton {
 public:
  using Document = typename Wire::Document;
  using Owner = typename Wire::Owner;
  using DocumentId = decltype(Document::documentId);
  using Scope = DocumentScope<Document, Owner>;

  struct Page {
    std::vector<Document> documents;
    std::optional<DocumentId> nextCursor;
  };

  explicit DocumentStoreSkeleton(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  kit::Future<kit::Json> rpc(std::string name, kit::Json params) const {
    return callDocumentRpc(client_, std::move(name), std::move(params), Wire::refusals(), &Wire::failure);
  }

  // A page reply: schemaVersion 1, the scope's organization and owner echoed, `echoed` (the family's own
  // echoes) and a documents list, else "Invalid document page"; its documents in scope, the cursor and the
  // page rules.
  static Page readPage(const kit::Json& reply, const Scope& scope, bool echoed = true) {
    const kit::Json& documents = reply["documents"];
    if (!echoed || !isDocumentSchemaOne(reply["schemaVersion"]) ||
        !isDocumentText(reply["organizationId"], scope.organizationId.value()) ||
        !isDocumentText(reply[Wire::kOwnerField], scope.ownerId.value()) || !documents.isArray())
      throw kit::FormatError("Invalid document page");
    Page page;
    std::vector<DocumentId> ids;
    for (const kit::Json& item : documents.elements()) {
      page.documents.push_back(scopedDocument<Document>(item, Wire::kOwner, scope));
      ids.push_back(page.documents.back().documentId);
    }
    const kit::Json& cursor = reply["nextCursor"];
    if (!cursor.isNull()) page.nextCursor = typedDocumentId<DocumentId>(cursor);
    checkDocumentPageIds(ids, page.nextCursor);
    return page;
  }

  kit::Future<DocumentDetail<Document>> get(std::optional<std::int64_t> afterVersion, DocumentId documentId,
                                            OrganizationId organizationId, Owner ownerId) const {
    kit::Json params = documentDetailParams(DocumentOwner::of(Wire::kOwnerParameter, ownerId), organizationId,
                                            documentId, afterVersion);
    const kit::Json reply = co_await rpc(std::string(Wire::kDetailRpc), std::move(params));
    co_return readDocumentDetail<DocumentDetail<Document>>(
        reply, Wire::mimeTypes(), Wire::kOwner,
        Scope{.organizationId = organizationId, .ownerId = ownerId, .documentId = documentId});
  }

  // "archive", "restore" or "metadata" of one document; the answer must be that document.
  kit::Future<Document> command(OrganizationId organizationId, Owner ownerId, DocumentId documentId,
                                std::int64_t expectedRevision, std::string requestId, std::string command,
                                kit::Json payload) const {
    kit::Json params =
        documentCommandParams(DocumentOwner::of(Wire::kOwnerParameter, ownerId), organizationId, documentId,
                              expectedRevision, requestId, command, payload);
    const kit::Json reply = co_await rpc(std::string(Wire::kCommandRpc), std::move(params));
    co_return scopedDocument<Document>(
        reply, Wire::kOwner,
        Scope{.organizationId = organizationId, .ownerId = ownerId, .documentId = documentId});
  }

  // The stored document of a checked receipt.
  kit::Future<Document> upload(DocumentUpload transfer, std::string bytes) const {
    std::optional<Document> stored;
    DocumentReceiptReader read = [&stored](const kit::Json& value) {
      stored = Document::fromJson(value);
      return stored->receipt();
    };
    (void)co_await uploadDocument(client_, Wire::channel(), std::move(transfer), std::move(bytes),
                                  std::move(read), &Wire::failure);
    co_return *stored;
  }

  kit::Future<DocumentDownload> download(OrganizationId organizationId, Owner ownerId,
                                         DocumentVersionRecord version) const {
    const std::string name = version.safeFileName;
    std::string bytes = co_await downloadDocument(client_, Wire::channel(), std::move(organizationId),
                                                  ownerId.value(), version.view(), &Wire::failure);
    co_return DocumentDownload{.bytes = std::move(bytes), .safeFileName = name};
  }

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris
