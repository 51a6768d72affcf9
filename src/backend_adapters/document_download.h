// The download of a document version through its channel's edge function: only a verified version is
// asked for, and only bytes of exactly its size and SHA-256 are handed out.
//
//   std::string bytes = co_await talvaris::downloadDocument(client, talvaris::projectDocumentsChannel(),
//       organizationId, projectId, version, failure);   // version: the module's StoredVersionView
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/http/client.h"
#include "src/backend_adapters/document_transfer_channel.h"
#include "src/backend_adapters/document_upload.h"

namespace kit::backend {
struct FunctionResponse;
}

namespace talvaris {

// The request's headers in the channel's order (the case channel names its JSON body's type itself).
kit::http::Headers documentDownloadHeaders(const DocumentChannel& channel,
                                           const OrganizationId& organizationId, const std::string& parentId);
// The caller's code for a download refused before sending: a version that is not verified, an id in a
// header that is not a UUID.
std::optional<std::string> refusedDownloadCode(const DocumentChannel& channel,
                                               const OrganizationId& organizationId,
                                               const std::string& parentId, const StoredVersionView& version);
// The version's bytes from the answer: bytes of its size and SHA-256, else the channel's unconfirmed code
// (or, for an answer that is not bytes, its format error) through `failure`.
std::string downloadedBytes(const DocumentChannel& channel, const StoredVersionView& version,
                            kit::backend::FunctionResponse answer, const TransferFailure& failure);

// The parent id is text: a project, resource, case or worker.
// Sends {"versionId"} and returns the checked bytes (the caller's own copy).
kit::Future<std::string> downloadDocument(std::shared_ptr<kit::backend::Client> client,
                                          const DocumentChannel& channel, OrganizationId organizationId,
                                          std::string parentId, StoredVersionView version,
                                          TransferFailure failure);

}  // namespace talvaris
