// The upload of a document file through its channel's edge function, and the receipt check: the
// backend's record must show a verified current version of exactly the sent bytes (size and SHA-256)
// and, for a new project document, the stage and purposes sent. The record is read by the caller's own
// document reader, which hands the check a small view of it.
//
//   std::optional<ProjectDocument> stored;
//   talvaris::DocumentReceiptReader read = [&](const kit::Json& value) {
//     stored = ProjectDocument::fromJson(value);
//     return stored->receipt();
//   };
//   co_await talvaris::uploadDocument(client, talvaris::projectDocumentsChannel(), std::move(upload),
//                                     std::move(bytes), std::move(read), projectDocumentFailure);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/http/client.h"
#include "src/backend_adapters/document_transfer_channel.h"
#include "src/core/ids.h"

namespace kit {
class Json;
}

namespace talvaris {

// What a transfer reads of a stored version.
struct StoredVersionView {
  DocumentVersionId versionId;
  bool verified = false;
  std::string sha256{};
  std::int64_t byteSize = 0;
  std::string safeFileName{};
};

// What a transfer reads of a stored document record.
// The document, parent and stage ids are text: each family turns its own id types into them.
struct StoredDocumentView {
  std::string documentId{};
  OrganizationId organizationId;
  std::string parentId{};  // the project, resource or case
  std::optional<StoredVersionView> currentVersion{};
  std::optional<std::string> stageId{};
  std::vector<std::string> purposes{};
  std::optional<std::string> parentDocumentId{};  // worker documents: the position it is filed under
};

// The module's reader of the reply's `document` (it throws its own format errors).
using DocumentReceiptReader = std::function<StoredDocumentView(const kit::Json& document)>;

struct DocumentUpload {
  OrganizationId organizationId;
  std::string parentId{};
  std::optional<std::string> documentId{};  // a new version of this document; none: a new document
  std::int64_t expectedRevision = 0;        // the document's revision; 0 for a new document
  std::string requestId{};                  // the same for a retry of the same intent
  std::string kind{};                       // the document kind's wire value
  std::optional<std::string> stageId{};     // project documents
  std::vector<std::string> purposes{};      // project documents, wire values in any order
  std::string fileName{};
  std::optional<std::string> parentDocumentId{};  // worker documents: the position of a new file
};

// The sent file as the receipt must show it.
struct SentFile {
  std::int64_t byteSize = 0;
  std::string sha256{};  // lower-case hex
};

// The request's headers in the channel's order; optional ones only when set.
kit::http::Headers documentUploadHeaders(const DocumentChannel& channel, const DocumentUpload& upload);
// The caller's code for an upload the channel refuses before sending (an id in a header that is not a
// UUID, a file of 0 bytes or over 8 MiB); none when it may be sent.
std::optional<std::string> refusedUploadCode(const DocumentChannel& channel, const DocumentUpload& upload,
                                             std::size_t byteSize);
// Checks the view of the stored record against the request and the sent file; a kit::FormatError with
// the channel's scope message, or "Upload not verified".
void checkUploadReceipt(const DocumentChannel& channel, const DocumentUpload& upload, const SentFile& sent,
                        const StoredDocumentView& stored);
// Reads and checks a whole reply (the channel's object message when it is no object); the `document`.
kit::Json readUploadReceipt(const DocumentChannel& channel, const DocumentUpload& upload,
                            const SentFile& sent, const kit::Json& reply, const DocumentReceiptReader& read);

// Sends the bytes and returns the checked `document` of the reply. Refusals and the function's errors
// become `failure(code)`; a failed receipt check may have stored the file: retry with the same request id.
kit::Future<kit::Json> uploadDocument(std::shared_ptr<kit::backend::Client> client,
                                      const DocumentChannel& channel, DocumentUpload upload,
                                      std::string bytes, DocumentReceiptReader read, TransferFailure failure);

}  // namespace talvaris
