// The customer case and case document stores over the backend.
#include "src/modules/customer_cases/data/supabase_customer_case_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/repositories/backend_adapter_conventions.h"

namespace talvaris {
namespace {

constexpr std::size_t kPageLimit = 50;
constexpr const char* kDocumentsFunction = "customer-case-documents";

kit::Json textOrNull(const std::optional<std::string>& value) {
  return value ? kit::Json(*value) : kit::Json(nullptr);
}

// The RPC with the case store's refusal table; the reply must be an object.
kit::Future<kit::Json> callCaseRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                   kit::Json params) {
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(name, std::move(params));
    co_return caseObject(reply);
  } catch (const kit::backend::BackendError& error) {
    code = customerCaseRefusalCodes().map(error.code());
  }
  throw CustomerCaseFailure(code);
}

CustomerCase caseOfOrganization(const kit::Json& value, const std::string& organizationId) {
  CustomerCase item = CustomerCase::fromJson(value);
  if (item.organizationId() != organizationId) throw kit::FormatError("Case scope mismatch");
  return item;
}

const kit::Json* pageArray(const kit::Json& reply, std::string_view key) {
  const kit::Json* items = reply.find(key);
  return items != nullptr && items->isArray() && items->size() <= kPageLimit ? items : nullptr;
}

std::optional<std::string> pageCursor(const kit::Json& reply, std::string_view key) {
  const kit::Json* cursor = reply.find(key);
  if (cursor == nullptr || cursor->isNull()) return std::nullopt;
  return caseId(*cursor);
}

// The failure code of an error the document store's backend calls raise, or none for errors that pass.
std::optional<std::string> documentFailureCode(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const kit::backend::FunctionError& e) {
    return caseDocumentEdgeFailureCode(edgeFunctionErrorCode(e), e.status());
  } catch (const kit::backend::BackendError& e) {
    return caseDocumentRefusalCodes().map(e.code());
  } catch (...) {
  }
  return std::nullopt;
}

// Rethrows a document store error: backend refusals as file failures, the rest unchanged.
[[noreturn]] void rethrowDocumentError(std::exception_ptr error) {
  if (std::optional<std::string> code = documentFailureCode(error)) throw CustomerCaseFailure(*code);
  std::rethrow_exception(error);
}

}  // namespace

const RefusalCodeTable& customerCaseRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "denied"}, {{"40001"}, "conflict"}, {{"22023", "22P02", "23514"}, "invalid"}},
      "unconfirmed");
  return table;
}

const RefusalCodeTable& caseDocumentRefusalCodes() {
  static const RefusalCodeTable table({{{"42501"}, "fileDenied"},
                                       {{"PGRST301", "PGRST303"}, "fileAuth"},
                                       {{"40001"}, "fileConflict"},
                                       {{"22023", "22P02", "23514"}, "fileInput"}},
                                      "fileUnconfirmed");
  return table;
}

std::string caseDocumentEdgeFailureCode(const std::optional<std::string>& code, int status) {
  static const RefusalCodeTable table({{{"customer_case_documents.authentication_required"}, "fileAuth"},
                                       {{"customer_case_documents.access_denied"}, "fileDenied"},
                                       {{"customer_case_documents.revision_conflict"}, "fileConflict"},
                                       {{"customer_case_documents.quota_unconfigured"}, "fileQuotaMissing"},
                                       {{"customer_case_documents.quota_exceeded"}, "fileQuotaExceeded"},
                                       {{"customer_case_documents.unverified"}, "fileUnverified"},
                                       {{"customer_case_documents.invalid_file"}, "fileInvalid"},
                                       {{"customer_case_documents.invalid_input"}, "fileInput"}},
                                      "");
  const std::string& mapped = table.map(code.value_or(""));
  if (!mapped.empty()) return mapped;
  return status == 401 ? "fileAuth" : "fileUnconfirmed";
}

kit::Future<CasePage<CustomerCase>> SupabaseCustomerCaseStore::list(std::string organizationId,
                                                                    std::optional<std::string> customerId,
                                                                    std::optional<std::string> afterId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("customer_id_input", textOrNull(customerId));
  params.set("after_id_input", textOrNull(afterId));
  const kit::Json reply = co_await callCaseRpc(client_, "list_my_customer_cases", params.build());
  const kit::Json* schema = reply.find("schemaVersion");
  const kit::Json* organization = reply.find("organizationId");
  const kit::Json* cases = pageArray(reply, "cases");
  if (schema == nullptr || schema->kind() != kit::Json::Kind::integer || schema->asInt() != 1 ||
      organization == nullptr || !organization->isString() || organization->asString() != organizationId ||
      cases == nullptr) {
    throw kit::FormatError("Invalid cases page");
  }
  CasePage<CustomerCase> page;
  std::vector<std::string> ids;
  for (const kit::Json& value : cases->elements()) {
    page.items.push_back(caseOfOrganization(value, organizationId));
    ids.push_back(page.items.back().id());
  }
  page.nextCursor = pageCursor(reply, "nextCursor");
  checkPageIds(
      ids, page.nextCursor,
      PageRules{.distinctIds = true, .cursorIsLastId = true, .cursorMessage = "Invalid cases cursor"});
  co_return page;
}

kit::Future<CaseDetail> SupabaseCustomerCaseStore::get(std::string organizationId, std::string caseIdValue,
                                                       std::optional<std::string> afterMessageId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("case_id_input", caseIdValue);
  params.set("after_message_id_input", textOrNull(afterMessageId));
  const kit::Json reply = co_await callCaseRpc(client_, "get_my_customer_case", params.build());
  CaseDetail detail = CaseDetail::fromJson(reply);
  if (detail.item.organizationId() != organizationId || detail.item.id() != caseIdValue)
    throw kit::FormatError("Case scope mismatch");
  co_return detail;
}

kit::Future<CasePage<CaseTarget>> SupabaseCustomerCaseStore::targets(std::string organizationId,
                                                                     std::optional<std::string> customerId,
                                                                     std::optional<std::string> afterId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("customer_id_input", textOrNull(customerId));
  params.set("after_id_input", textOrNull(afterId));
  const kit::Json reply = co_await callCaseRpc(client_, "list_my_customer_case_targets", params.build());
  const kit::Json* targets = pageArray(reply, "targets");
  if (targets == nullptr) throw kit::FormatError("Invalid targets page");
  CasePage<CaseTarget> page;
  for (const kit::Json& value : targets->elements()) page.items.push_back(CaseTarget::fromJson(value));
  page.nextCursor = pageCursor(reply, "nextCursor");
  if (page.nextCursor && page.items.empty()) throw kit::FormatError("Invalid targets page");
  co_return page;
}

kit::Future<CustomerCase> SupabaseCustomerCaseStore::command(std::string organizationId,
                                                             std::optional<std::string> caseIdValue,
                                                             std::int64_t expectedRevision,
                                                             std::string command, kit::Json payload,
                                                             std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("case_id_input", textOrNull(caseIdValue));
  params.set("expected_revision_input", expectedRevision);
  params.set("command_input", command);
  params.set("payload_input", payload.isObject() ? payload : kit::Json::object());
  params.set("request_id_input", requestId);
  const kit::Json reply = co_await callCaseRpc(client_, "apply_my_customer_case_command", params.build());
  co_return caseOfOrganization(reply, organizationId);
}

kit::Future<CasePage<CaseDocument>> SupabaseCaseDocumentStore::list(std::string organizationId,
                                                                    std::string caseIdValue,
                                                                    std::optional<std::string> afterId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("case_id_input", caseIdValue);
  params.set("after_id_input", textOrNull(afterId));
  params.set("include_archived_input", false);
  kit::Json reply;
  try {
    const kit::Json answer = co_await client_->rpc("list_my_customer_case_documents", params.build());
    reply = answer;
  } catch (...) {
    rethrowDocumentError(std::current_exception());
  }
  reply = caseObject(reply);
  const kit::Json* organization = reply.find("organizationId");
  const kit::Json* caseOfPage = reply.find("caseId");
  const kit::Json* documents = pageArray(reply, "documents");
  if (organization == nullptr || !organization->isString() || organization->asString() != organizationId ||
      caseOfPage == nullptr || !caseOfPage->isString() || caseOfPage->asString() != caseIdValue ||
      documents == nullptr) {
    throw kit::FormatError("Invalid case file page");
  }
  CasePage<CaseDocument> page;
  for (const kit::Json& value : documents->elements()) {
    CaseDocument document = CaseDocument::fromJson(value);
    if (document.organizationId != organizationId || document.caseIdValue != caseIdValue)
      throw kit::FormatError("File scope mismatch");
    page.items.push_back(std::move(document));
  }
  page.nextCursor = pageCursor(reply, "nextCursor");
  co_return page;
}

kit::Future<void> SupabaseCaseDocumentStore::upload(std::string organizationId, std::string caseIdValue,
                                                    std::string requestId, std::string fileName,
                                                    std::string bytes) {
  kit::backend::FunctionInvokeOptions options;
  options.headers.set("x-case-operation", "upload");
  options.headers.set("x-organization-id", organizationId);
  options.headers.set("x-case-id", caseIdValue);
  options.headers.set("x-expected-revision", "0");
  options.headers.set("x-request-id", requestId);
  options.headers.set("x-document-kind", "documentation");
  options.headers.set("x-file-name", encodeUriComponent(fileName));
  options.headers.set("Content-Type", "application/octet-stream");
  const std::size_t sentSize = bytes.size();
  const std::string sentSha = kit::sha256Hex(bytes);
  options.body = kit::backend::FunctionBytes{.bytes = std::move(bytes)};
  kit::Json reply;
  try {
    kit::backend::FunctionResponse answer = co_await client_->invoke(kDocumentsFunction, std::move(options));
    if (answer.kind == kit::backend::FunctionBodyKind::json) reply = answer.json;
  } catch (...) {
    rethrowDocumentError(std::current_exception());
  }
  reply = caseObject(reply);
  const kit::Json* value = reply.find("document");
  const CaseDocument document = CaseDocument::fromJson(value == nullptr ? kit::Json() : *value);
  if (document.organizationId != organizationId || document.caseIdValue != caseIdValue || !document.versionId)
    throw kit::FormatError("Invalid file receipt");
  if (document.byteSize != static_cast<std::int64_t>(sentSize) || document.sha256 != sentSha)
    throw kit::FormatError("Upload not verified");
}

kit::Future<std::string> SupabaseCaseDocumentStore::download(std::string organizationId,
                                                             std::string caseIdValue, CaseDocument document) {
  if (!document.versionId) throw CustomerCaseFailure("fileUnverified");
  kit::backend::FunctionInvokeOptions options;
  options.headers.set("x-case-operation", "download");
  options.headers.set("x-organization-id", organizationId);
  options.headers.set("x-case-id", caseIdValue);
  options.headers.set("Content-Type", "application/json");
  kit::JsonObjectBuilder body;
  body.set("versionId", *document.versionId);
  options.body = kit::backend::FunctionBytes{.bytes = kit::json::compact(body.build()),
                                             .contentType = "application/json"};
  kit::backend::FunctionResponse answer;
  try {
    kit::backend::FunctionResponse received =
        co_await client_->invoke(kDocumentsFunction, std::move(options));
    answer = std::move(received);
  } catch (...) {
    rethrowDocumentError(std::current_exception());
  }
  if (answer.kind != kit::backend::FunctionBodyKind::bytes) throw kit::FormatError("Invalid file response");
  if (static_cast<std::int64_t>(answer.body.size()) != document.byteSize ||
      kit::sha256Hex(answer.body) != document.sha256) {
    throw CustomerCaseFailure("fileUnconfirmed");
  }
  co_return std::move(answer.body);
}

}  // namespace talvaris
