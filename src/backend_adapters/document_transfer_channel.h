// The edge functions that carry document bytes, one channel per caller family (project, resource and
// case documents): the function and its operation and parent headers, the rules every request keeps
// before it is sent (ids in headers are UUIDs, a file holds 1 byte to 8 MiB), the caller's codes and
// messages, and the one call through which every transfer goes.
//
//   const talvaris::DocumentChannel& channel = talvaris::projectDocumentsChannel();
//   channel.failureCode("project_documents.quota_exceeded", 413);   // that code; anything else: unconfirmed
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/async/future.h"

namespace kit::backend {
class Client;
struct FunctionInvokeOptions;
struct FunctionResponse;
}  // namespace kit::backend

namespace talvaris {

// The caller's failure for one of its codes (ProjectDocumentFailure, CustomerCaseFailure, ...).
using TransferFailure = std::function<std::exception_ptr(std::string code)>;

// The largest document a transfer carries (8 MiB).
inline constexpr std::size_t kMaxTransferDocumentBytes = 8388608;

enum class DocumentChannelKind { projectDocuments, resourceDocuments, caseDocuments, workerDocuments };

struct DocumentChannel {
  DocumentChannelKind kind;
  const char* function;         // "project-documents"
  const char* operationHeader;  // "x-project-operation"
  const char* parentHeader;     // "x-project-id"
  // Upload headers: the document id of a new version, the stage and purposes of a project document.
  bool sendsDocumentId;
  bool sendsStageAndPurposes;
  // Upload header of worker documents: the position a new file is filed under.
  bool sendsParentDocument = false;
  // The caller's codes for refusals made before a request is sent.
  std::string invalidInputCode;  // an id in a header that is not a UUID
  std::string invalidFileCode;   // 0 bytes or more than 8 MiB
  std::string unverifiedCode;    // a download of a version that is not verified
  std::string unconfirmedCode;   // downloaded bytes that are not the version's
  // The format errors of an upload receipt: not an object, another scope, no current version.
  const char* receiptObjectMessage;
  const char* receiptScopeMessage;
  const char* missingVersionMessage;
  // A download answered with anything but bytes: this format error, or (null) the unconfirmed code.
  const char* downloadNotBytesMessage;

  // The caller's code for an edge-function error: its body's `code` (when the body is an object with a
  // text code) and its status (0: no answer arrived).
  std::string failureCode(const std::optional<std::string>& bodyCode, int status) const;
};

const DocumentChannel& projectDocumentsChannel();
const DocumentChannel& resourceDocumentsChannel();
const DocumentChannel& caseDocumentsChannel();
// "worker-documents": operation "x-document-operation", parent "x-worker-id", codes "worker_documents.*".
const DocumentChannel& workerDocumentsChannel();

// An id that may go into an `x-` header: a UUID of the backend's form (kit::isVersionedUuid).
bool isHeaderId(std::string_view id);

// Maps a transfer call's error to the caller's code: a kit::backend::FunctionError by its body code and
// status, a request that got no answer (kit::http::HttpError of the transport, not a cancellation) as
// status 0 without a body. None for every other error, which passes unchanged.
using TransferCodeOf = std::function<std::string(const std::optional<std::string>& bodyCode, int status)>;
std::optional<std::string> transferFailureCode(const std::exception_ptr& error, const TransferCodeOf& codeOf);

// One POST to `function`; errors as transferFailureCode maps them become `failure(code)`.
kit::Future<kit::backend::FunctionResponse> invokeTransfer(std::shared_ptr<kit::backend::Client> client,
                                                           std::string function,
                                                           kit::backend::FunctionInvokeOptions options,
                                                           TransferCodeOf codeOf, TransferFailure failure);

}  // namespace talvaris
