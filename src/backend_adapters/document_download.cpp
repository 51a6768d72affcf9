// Document downloads through the transfer functions.
#include "src/backend_adapters/document_download.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/json.h"

namespace talvaris {

// A download is refused, sent and checked in that order. downloadDocument first asks
// refusedDownloadCode, then posts the version id with the channel's headers, and finally lets
// downloadedBytes compare the answer with the size and hash of the StoredVersionView. The
// DocumentChannel supplies header names, function and error codes, so the families share one path;
// the case channel differs in how its body is sent.
kit::http::Headers documentDownloadHeaders(const DocumentChannel& channel,
                                           const OrganizationId& organizationId,
                                           const std::string& parentId) {
  kit::http::Headers headers;
  headers.add(channel.operationHeader, "download");
  headers.add("x-organization-id", organizationId.value());
  headers.add(channel.parentHeader, parentId);
  if (channel.kind == DocumentChannelKind::caseDocuments) headers.add("Content-Type", "application/json");
  return headers;
}

std::optional<std::string> refusedDownloadCode(const DocumentChannel& channel,
                                               const OrganizationId& organizationId,
                                               const std::string& parentId,
                                               const StoredVersionView& version) {
  // Checked before the ids, so an unverified version with a bad id is reported as unverified.
  if (!version.verified) return channel.unverifiedCode;
  if (!isHeaderId(organizationId.value()) || !isHeaderId(parentId)) return channel.invalidInputCode;
  return std::nullopt;
}

std::string downloadedBytes(const DocumentChannel& channel, const StoredVersionView& version,
                            kit::backend::FunctionResponse answer, const TransferFailure& failure) {
  if (answer.kind != kit::backend::FunctionBodyKind::bytes) {
    // A channel with its own message throws the FormatError directly and bypasses `failure`; the
    // others report the unconfirmed code.
    if (channel.downloadNotBytesMessage != nullptr) throw kit::FormatError(channel.downloadNotBytesMessage);
    std::rethrow_exception(failure(channel.unconfirmedCode));
  }
  // The size is compared first, so the hash is computed only for a body of the right length.
  if (static_cast<std::int64_t>(answer.body.size()) != version.byteSize ||
      kit::sha256Hex(answer.body) != version.sha256)
    std::rethrow_exception(failure(channel.unconfirmedCode));
  // The move is spelled out because a member of a parameter is not moved implicitly on return.
  return std::move(answer.body);
}

kit::Future<std::string> downloadDocument(std::shared_ptr<kit::backend::Client> client,
                                          const DocumentChannel& channel, OrganizationId organizationId,
                                          std::string parentId, StoredVersionView version,
                                          TransferFailure failure) {
  if (std::optional<std::string> refused = refusedDownloadCode(channel, organizationId, parentId, version))
    std::rethrow_exception(failure(*refused));
  kit::backend::FunctionInvokeOptions options;
  options.headers = documentDownloadHeaders(channel, organizationId, parentId);
  const kit::Json body{{"versionId", version.versionId.value()}};
  // The case channel gets its JSON already serialized as bytes, with the content type named here;
  // the other channels hand over the Json itself.
  if (channel.kind == DocumentChannelKind::caseDocuments) {
    options.body =
        kit::backend::FunctionBytes{.bytes = kit::json::compact(body), .contentType = "application/json"};
  } else {
    options.body = body;
  }
  // Holds the channel by reference, and the channel is used again after the co_await, so it must
  // outlive the returned future.
  TransferCodeOf codeOf = [&channel](const std::optional<std::string>& code, int status) {
    return channel.failureCode(code, status);
  };
  std::string function = channel.function;
  kit::backend::FunctionResponse answer = co_await invokeTransfer(
      std::move(client), std::move(function), std::move(options), std::move(codeOf), failure);
  co_return downloadedBytes(channel, version, std::move(answer), failure);
}

}  // namespace talvaris
