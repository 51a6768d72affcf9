// Document uploads through the transfer functions and their receipt check.
#include "src/backend_adapters/document_upload.h"

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/backend_adapters/backend_adapter_conventions.h"

namespace talvaris {
namespace {

// Sends a file through a channel's function and hands back the stored record only after it has
// been matched with what was sent. uploadDocument sets the order: refuse bad input, take size and
// hash, build the headers, send, then pass the reply through the caller's reader into the receipt
// check. The DocumentChannel supplies what varies, such as header names, permitted fields, codes
// and messages. Errors come in three kinds: ArgumentError for a field the channel cannot carry,
// the caller's failure for refusals and function errors, and FormatError for a receipt that does
// not match.
constexpr const char* kNotVerified = "Upload not verified";

// The purposes' wire values, sorted and without repeats, joined with ",".
std::string purposesHeader(std::vector<std::string> purposes) {
  // std::unique drops only neighbouring repeats, so the sort must come first: "b", "a", "b"
  // becomes "a,b".
  std::sort(purposes.begin(), purposes.end());
  purposes.erase(std::unique(purposes.begin(), purposes.end()), purposes.end());
  std::string joined;
  for (const std::string& purpose : purposes) {
    if (!joined.empty()) joined += ',';
    joined += purpose;
  }
  return joined;
}

// Throws instead of silently dropping a field that the channel has no header for. Both the header
// builder and the refusal check call it, so each can be used alone.
void requireChannelFields(const DocumentChannel& channel, const DocumentUpload& upload) {
  if (upload.documentId && !channel.sendsDocumentId)
    throw kit::ArgumentError(std::string(channel.function) + " takes no document id");
  if ((upload.stageId || !upload.purposes.empty()) && !channel.sendsStageAndPurposes)
    throw kit::ArgumentError(std::string(channel.function) + " takes no stage or purposes");
  if (upload.parentDocumentId && !channel.sendsParentDocument)
    throw kit::ArgumentError(std::string(channel.function) + " takes no parent document");
}

}  // namespace

kit::http::Headers documentUploadHeaders(const DocumentChannel& channel, const DocumentUpload& upload) {
  requireChannelFields(channel, upload);
  // Case documents put Content-Type last, the other channels first; the flag is tested at both
  // ends so that it is added exactly once.
  const bool contentTypeFirst = channel.kind != DocumentChannelKind::caseDocuments;
  kit::http::Headers headers;
  if (contentTypeFirst) headers.add("Content-Type", "application/octet-stream");
  headers.add(channel.operationHeader, "upload");
  headers.add("x-organization-id", upload.organizationId.value());
  headers.add(channel.parentHeader, upload.parentId);
  if (upload.documentId) headers.add("x-document-id", *upload.documentId);
  if (upload.parentDocumentId) headers.add("x-parent-document-id", *upload.parentDocumentId);
  headers.add("x-expected-revision", std::to_string(upload.expectedRevision));
  headers.add("x-request-id", upload.requestId);
  headers.add("x-document-kind", upload.kind);
  if (upload.stageId) headers.add("x-project-document-stage", *upload.stageId);
  if (!upload.purposes.empty()) headers.add("x-project-document-purposes", purposesHeader(upload.purposes));
  // A header value cannot carry arbitrary text, such as line breaks, so the file name is sent
  // encoded.
  headers.add("x-file-name", encodeUriComponent(upload.fileName));
  if (!contentTypeFirst) headers.add("Content-Type", "application/octet-stream");
  return headers;
}

std::optional<std::string> refusedUploadCode(const DocumentChannel& channel, const DocumentUpload& upload,
                                             std::size_t byteSize) {
  requireChannelFields(channel, upload);
  // Optional ids are checked only when set. Ids come before the size, so an upload wrong in both
  // gets the invalid input code.
  if (!isHeaderId(upload.organizationId.value()) || !isHeaderId(upload.parentId) ||
      (upload.documentId && !isHeaderId(*upload.documentId)) ||
      (upload.stageId && !isHeaderId(*upload.stageId)) ||
      (upload.parentDocumentId && !isHeaderId(*upload.parentDocumentId)))
    return channel.invalidInputCode;
  // A file of exactly kMaxTransferDocumentBytes still passes; one byte more is refused.
  if (byteSize == 0 || byteSize > kMaxTransferDocumentBytes) return channel.invalidFileCode;
  return std::nullopt;
}

void checkUploadReceipt(const DocumentChannel& channel, const DocumentUpload& upload, const SentFile& sent,
                        const StoredDocumentView& stored) {
  // For a new document the request has no id to compare, so the record may carry any documentId.
  if (stored.organizationId != upload.organizationId || stored.parentId != upload.parentId ||
      (upload.documentId && stored.documentId != *upload.documentId))
    throw kit::FormatError(channel.receiptScopeMessage);
  if (!stored.currentVersion) throw kit::FormatError(channel.missingVersionMessage);
  const StoredVersionView& version = *stored.currentVersion;
  // The hashes are compared as text, so the record must use lower-case hex like the sent one.
  if (!version.verified || version.sha256 != sent.sha256 || version.byteSize != sent.byteSize)
    throw kit::FormatError(kNotVerified);
  // Compares two optionals: both absent is a match, while a parent on one side only is not.
  if (!upload.documentId && channel.sendsParentDocument && stored.parentDocumentId != upload.parentDocumentId)
    throw kit::FormatError(kNotVerified);
  // For a new version of an existing document the stage and purposes are not compared.
  if (upload.documentId || !channel.sendsStageAndPurposes) return;
  if (stored.stageId != upload.stageId) throw kit::FormatError(kNotVerified);
  // Checked in one direction only: sending "a" passes when the record holds "a" and "b", but not
  // the other way round.
  for (const std::string& purpose : upload.purposes) {
    if (std::find(stored.purposes.begin(), stored.purposes.end(), purpose) == stored.purposes.end())
      throw kit::FormatError(kNotVerified);
  }
}

kit::Json readUploadReceipt(const DocumentChannel& channel, const DocumentUpload& upload,
                            const SentFile& sent, const kit::Json& reply, const DocumentReceiptReader& read) {
  if (!reply.isObject()) throw kit::FormatError(channel.receiptObjectMessage);
  const kit::Json* found = reply.find("document");
  // A missing document goes to the reader as a null value, so the reader decides which error that
  // is.
  kit::Json document = found == nullptr ? kit::Json() : *found;
  checkUploadReceipt(channel, upload, sent, read(document));
  return document;
}

kit::Future<kit::Json> uploadDocument(std::shared_ptr<kit::backend::Client> client,
                                      const DocumentChannel& channel, DocumentUpload upload,
                                      std::string bytes, DocumentReceiptReader read,
                                      TransferFailure failure) {
  if (std::optional<std::string> refused = refusedUploadCode(channel, upload, bytes.size()))
    std::rethrow_exception(failure(*refused));
  // Must be taken before bytes is moved into the request body below.
  const SentFile sent{.byteSize = static_cast<std::int64_t>(bytes.size()), .sha256 = kit::sha256Hex(bytes)};
  kit::backend::FunctionInvokeOptions options;
  options.headers = documentUploadHeaders(channel, upload);
  options.body = kit::backend::FunctionBytes{.bytes = std::move(bytes)};
  // The channel is held by reference here and across the await, so it has to outlive the returned
  // future.
  TransferCodeOf codeOf = [&channel](const std::optional<std::string>& code, int status) {
    return channel.failureCode(code, status);
  };
  std::string function = channel.function;
  const kit::backend::FunctionResponse answer = co_await invokeTransfer(
      std::move(client), std::move(function), std::move(options), std::move(codeOf), std::move(failure));
  // An answer that is not JSON becomes null and then fails with the channel's object message,
  // although the function reported no error.
  const kit::Json reply = answer.kind == kit::backend::FunctionBodyKind::json ? answer.json : kit::Json();
  co_return readUploadReceipt(channel, upload, sent, reply, read);
}

}  // namespace talvaris
