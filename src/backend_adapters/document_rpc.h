// The RPC side every document family's store shares (project and worker documents): one call whose
// refusal becomes the family's failure, the parameters of the detail read and the command, the scope
// check of a returned document and the detail reply with its page of versions. Each family keeps its own
// record, failure type and refusal table; the messages are diagnostics, never shown to a user.
//
//   const kit::Json reply = co_await callDocumentRpc(client, "get_my_worker_document", params,
//                                                    workerDocumentRefusalCodes(), &documentFailure);
//   WorkerDocument document = scopedDocument<WorkerDocument>(reply, &WorkerDocument::workerId, scope);
//
// The scope keeps the family's own id types: those of the record's organizationId, owner and documentId.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/backend_adapters/document_records.h"
#include "src/backend_adapters/document_transfer_channel.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class RefusalCodeTable;

// The reply of `name` when it is an object ("Invalid document object"); a backend refusal becomes
// `failure(refusals.map(code))`.
kit::Future<kit::Json> callDocumentRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json params, const RefusalCodeTable& refusals,
                                       TransferFailure failure);

// A family's refusal table: the backend's codes as "<family>.access_denied", revision_conflict,
// quota_unconfigured, quota_exceeded, unverified and invalid_input; every other code "<family>.unconfirmed".
RefusalCodeTable documentRefusalCodes(std::string_view family);

// The owner a family files its documents under, with the RPC parameter naming it ("worker_id_input"):
// a project or a worker, so its id is kept as text.
struct DocumentOwner {
  std::string_view parameter;
  std::string id;

  template <class Tag>
  static DocumentOwner of(std::string_view parameter, const TypedId<Tag>& owner) {
    return DocumentOwner{.parameter = parameter, .id = owner.value()};
  }
};

// What a returned document must belong to: the organization, its owner, and the asked document if any.
template <class Document, class Owner>
struct DocumentScope {
  decltype(Document::organizationId) organizationId;
  Owner ownerId;
  std::optional<decltype(Document::documentId)> documentId{};
};

// The reply's schemaVersion is the integer 1.
bool isDocumentSchemaOne(const kit::Json& value);
// The reply's field is the text `expected`.
bool isDocumentText(const kit::Json& value, const std::string& expected);

// The organization, owner and document parameters every document call starts with.
kit::JsonObjectBuilder documentRpcParams(const DocumentOwner& owner, const OrganizationId& organizationId,
                                         std::string_view document);

template <class Tag>
kit::Json documentDetailParams(const DocumentOwner& owner, const OrganizationId& organizationId,
                               const TypedId<Tag>& documentId, std::optional<std::int64_t> afterVersion) {
  return documentRpcParams(owner, organizationId, documentId.value())
      .set("after_version_input", afterVersion ? kit::Json(*afterVersion) : kit::Json(nullptr))
      .build();
}
// `payload` when it is an object, else an empty one.
template <class Tag>
kit::Json documentCommandParams(const DocumentOwner& owner, const OrganizationId& organizationId,
                                const TypedId<Tag>& documentId, std::int64_t expectedRevision,
                                const std::string& requestId, const std::string& command,
                                const kit::Json& payload) {
  return documentRpcParams(owner, organizationId, documentId.value())
      .set("expected_revision_input", expectedRevision)
      .set("request_id_input", requestId)
      .set("command_input", command)
      .set("payload_input", payload.isObject() ? payload : kit::Json::object())
      .build();
}

// The family's record read from `value` (an object, else "Invalid document object"), refused with
// "Invalid document scope" unless it belongs to `scope`.
template <class Document, class Owner>
Document scopedDocument(const kit::Json& value, Owner Document::*owner,
                        const DocumentScope<Document, Owner>& scope) {
  Document document = Document::fromJson(documentObject(value));
  if (document.organizationId != scope.organizationId || document.*owner != scope.ownerId ||
      (scope.documentId && document.documentId != *scope.documentId))
    throw kit::FormatError("Invalid document scope");
  return document;
}

// A detail reply: its page of versions (the version page rules) and its document, in the scope asked.
template <class Detail, class Document, class Owner>
Detail readDocumentDetail(const kit::Json& reply, std::span<const std::string_view> mimeTypes,
                          Owner Document::*owner, const DocumentScope<Document, Owner>& scope) {
  std::vector<DocumentVersionRecord> versions = readDocumentVersions(reply.find("versions"), mimeTypes);
  const std::optional<std::int64_t> cursor =
      kit::json::optionalInt(reply, "nextVersionCursor", refuseDocumentInteger, 1, kDocumentMaxInteger);
  checkVersionPage(versions, cursor);
  return Detail{.document = scopedDocument<Document>(reply["document"], owner, scope),
                .nextVersionCursor = cursor,
                .versions = std::move(versions)};
}

}  // namespace talvaris
