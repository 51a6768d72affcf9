// The document transfer channels and the one call every transfer goes through.
#include "src/backend_adapters/document_transfer_channel.h"

#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/http/client.h"
#include "kit/text/uuid_text.h"
#include "src/backend_adapters/backend_adapter_conventions.h"

namespace talvaris {
namespace {

// The eight codes a document function names; `prefix` is "project_documents" or "resource_documents".
std::string prefixedDocumentCode(const std::string& prefix, const std::optional<std::string>& bodyCode) {
  // Matched as whole words, so a reason missing from this list ends as unconfirmed even under the
  // right prefix. A new reason must be added here before callers can see it.
  static const char* const kReasons[] = {"authentication_required", "access_denied",  "revision_conflict",
                                         "quota_unconfigured",      "quota_exceeded", "unverified",
                                         "invalid_input",           "invalid_file"};
  // The length test comes first: it makes the index of the dot valid and demands at least one
  // character after it. With the 17-character prefix "project_documents", a code needs 19 or more,
  // so "project_documents." alone is unconfirmed, while "project_documents.unverified" (28) goes
  // on to the list.
  if (bodyCode && bodyCode->size() > prefix.size() + 1 && bodyCode->compare(0, prefix.size(), prefix) == 0 &&
      (*bodyCode)[prefix.size()] == '.') {
    const std::string_view reason = std::string_view(*bodyCode).substr(prefix.size() + 1);
    for (const char* known : kReasons) {
      // The whole code is returned, prefix included, since callers compare the full
      // "<family>.<reason>" form.
      if (reason == known) return *bodyCode;
    }
  }
  // Reached with no code, another family's code or an unknown reason.
  return prefix + ".unconfirmed";
}

// Builds the channels whose four local codes share the family prefix, so refusals made before
// sending read like those the function answers. The null download message selects the unconfirmed
// code, and sendsParentDocument stays at its default of false.
DocumentChannel recordChannel(DocumentChannelKind kind, const char* function, const char* operationHeader,
                              const char* parentHeader, const std::string& prefix, bool stageAndPurposes) {
  return DocumentChannel{.kind = kind,
                         .function = function,
                         .operationHeader = operationHeader,
                         .parentHeader = parentHeader,
                         .sendsDocumentId = true,
                         .sendsStageAndPurposes = stageAndPurposes,
                         .invalidInputCode = prefix + ".invalid_input",
                         .invalidFileCode = prefix + ".invalid_file",
                         .unverifiedCode = prefix + ".unverified",
                         .unconfirmedCode = prefix + ".unconfirmed",
                         .receiptObjectMessage = "Invalid document object",
                         .receiptScopeMessage = "Invalid document scope",
                         .missingVersionMessage = "Upload not verified",
                         .downloadNotBytesMessage = nullptr};
}

}  // namespace

// The three prefixed families decide by the body code alone and ignore the status. Case documents
// break out of the switch to their own table, because their codes are plain words such as
// "fileAuth" without a prefix.
std::string DocumentChannel::failureCode(const std::optional<std::string>& bodyCode, int status) const {
  switch (kind) {
    case DocumentChannelKind::projectDocuments:
      return prefixedDocumentCode("project_documents", bodyCode);
    case DocumentChannelKind::resourceDocuments:
      return prefixedDocumentCode("resource_documents", bodyCode);
    case DocumentChannelKind::workerDocuments:
      return prefixedDocumentCode("worker_documents", bodyCode);
    case DocumentChannelKind::caseDocuments:
      break;
  }
  // The empty default marks "no match", which lets the status decide afterwards; a real code as
  // default would hide that case.
  static const RefusalCodeTable table({{{"customer_case_documents.authentication_required"}, "fileAuth"},
                                       {{"customer_case_documents.access_denied"}, "fileDenied"},
                                       {{"customer_case_documents.revision_conflict"}, "fileConflict"},
                                       {{"customer_case_documents.quota_unconfigured"}, "fileQuotaMissing"},
                                       {{"customer_case_documents.quota_exceeded"}, "fileQuotaExceeded"},
                                       {{"customer_case_documents.unverified"}, "fileUnverified"},
                                       {{"customer_case_documents.invalid_file"}, "fileInvalid"},
                                       {{"customer_case_documents.invalid_input"}, "fileInput"}},
                                      "");
  // A missing body code is looked up as an empty text, which no row lists, so it takes the default
  // too.
  const std::string& mapped = table.map(bodyCode.value_or(""));
  if (!mapped.empty()) return mapped;
  // An unrecognised body with status 401 still gives "fileAuth"; status 500, or 0 when no answer
  // arrived, gives "fileUnconfirmed".
  return status == 401 ? "fileAuth" : "fileUnconfirmed";
}

// Built once on the first call and kept until the program ends, so callers may hold the reference
// across a suspended transfer. The last argument turns on the stage and purposes headers, which
// only this channel sends.
const DocumentChannel& projectDocumentsChannel() {
  static const DocumentChannel channel =
      recordChannel(DocumentChannelKind::projectDocuments, "project-documents", "x-project-operation",
                    "x-project-id", "project_documents", true);
  return channel;
}

// Shares its operation header name with the worker channel; the function name and parent header
// tell the two apart.
const DocumentChannel& resourceDocumentsChannel() {
  static const DocumentChannel channel =
      recordChannel(DocumentChannelKind::resourceDocuments, "resource-documents", "x-document-operation",
                    "x-resource-id", "resource_documents", false);
  return channel;
}

// Filled in by hand because its codes and receipt messages differ from the prefixed families. The
// codes here must stay the same words as in the failureCode table, so that a local refusal and a
// remote one look alike to the caller.
const DocumentChannel& caseDocumentsChannel() {
  static const DocumentChannel channel{.kind = DocumentChannelKind::caseDocuments,
                                       .function = "customer-case-documents",
                                       .operationHeader = "x-case-operation",
                                       .parentHeader = "x-case-id",
                                       .sendsDocumentId = false,
                                       .sendsStageAndPurposes = false,
                                       .invalidInputCode = "fileInput",
                                       .invalidFileCode = "fileInvalid",
                                       .unverifiedCode = "fileUnverified",
                                       .unconfirmedCode = "fileUnconfirmed",
                                       .receiptObjectMessage = "Invalid case response",
                                       .receiptScopeMessage = "Invalid file receipt",
                                       .missingVersionMessage = "Invalid file receipt",
                                       .downloadNotBytesMessage = "Invalid file response"};
  return channel;
}

// The lambda sets the one extra flag on a copy before the channel becomes const.
const DocumentChannel& workerDocumentsChannel() {
  static const DocumentChannel channel = [] {
    DocumentChannel worker = recordChannel(DocumentChannelKind::workerDocuments, "worker-documents",
                                           "x-document-operation", "x-worker-id", "worker_documents", false);
    worker.sendsParentDocument = true;
    return worker;
  }();
  return channel;
}

bool isHeaderId(std::string_view id) {
  return kit::isVersionedUuid(id);
}

// Rethrows the stored error to sort it by type, so `error` must not be null.
std::optional<std::string> transferFailureCode(const std::exception_ptr& error,
                                               const TransferCodeOf& codeOf) {
  try {
    std::rethrow_exception(error);
  } catch (const kit::backend::FunctionError& e) {
    return codeOf(edgeFunctionErrorCode(e), e.status());
  } catch (const kit::http::HttpError& e) {
    // A cancelled request or an invalid URL falls through to no code, so the caller gets the
    // original error rather than an unconfirmed write.
    if (e.kind() != kit::http::HttpErrorKind::cancelled && e.kind() != kit::http::HttpErrorKind::invalidUrl)
      return codeOf(std::nullopt, 0);
  } catch (...) {
  }
  return std::nullopt;
}

// The options, code mapping and failure factory are taken by value, so they live in the coroutine
// while the request is pending.
kit::Future<kit::backend::FunctionResponse> invokeTransfer(std::shared_ptr<kit::backend::Client> client,
                                                           std::string function,
                                                           kit::backend::FunctionInvokeOptions options,
                                                           TransferCodeOf codeOf, TransferFailure failure) {
  std::exception_ptr error;
  try {
    kit::backend::FunctionResponse answer = co_await client->invoke(std::move(function), std::move(options));
    co_return answer;
  } catch (...) {
    error = std::current_exception();
  }
  // Example: on the project channel, a dropped connection gives status 0 and no body, hence
  // "project_documents.unconfirmed", which `failure` turns into the family's exception.
  if (std::optional<std::string> code = transferFailureCode(error, codeOf))
    std::rethrow_exception(failure(*code));
  // No code applies, so the first exception goes on with its type intact and callers can still
  // recognise a cancellation.
  std::rethrow_exception(error);
}

}  // namespace talvaris
