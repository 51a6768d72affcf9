// The customer case and case document stores over the backend.
#include "src/modules/customer_cases/data/supabase_customer_case_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/document_download.h"
#include "src/backend_adapters/document_upload.h"
#include "src/backend_adapters/row_id_reader.h"

namespace talvaris::customer_cases {
namespace {

// Carries case and document requests to the backend and turns the replies into model objects. A
// call builds named parameters, runs the RPC, has backend refusals translated into short failure
// codes, and then checks that the reply belongs to the organization, and where it applies the
// case, that was asked for. Refusals surface as CustomerCaseFailure, while a reply of the wrong
// shape or scope surfaces as FormatError. File bytes go through the shared upload and download
// helpers, which get the case documents channel and the callbacks defined here.
constexpr std::size_t kPageLimit = 50;

// The RPC with the case store's refusal table; the reply must be an object.
kit::Future<kit::Json> callCaseRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                   kit::Json params) {
  // Filled only in the catch block, so the throw at the end is reached only after a refusal. A
  // format error from caseObject is no BackendError and leaves unchanged.
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(name, std::move(params));
    co_return caseObject(reply);
  } catch (const kit::backend::BackendError& error) {
    code = customerCaseRefusalCodes().map(error.code());
  }
  throw CustomerCaseFailure(code);
}

// Compares the organization after parsing, so a well-formed case of another organization is
// refused instead of shown. The list and the commands both rely on it.
CustomerCase caseOfOrganization(const kit::Json& value, const OrganizationId& organizationId) {
  CustomerCase item = CustomerCase::fromJson(value);
  if (item.organizationId() != organizationId) throw kit::FormatError("Case scope mismatch");
  return item;
}

// A page's list of at most kPageLimit items; anything else is `invalid`.
const kit::Json& pageArray(const kit::Json& reply, std::string_view key, const char* invalid) {
  // The limit is not sent with the requests, so the backend's own page size has to stay within it:
  // a list of 50 passes, one of 51 is refused as a whole.
  return kit::json::requiredArrayMember(reply, key, kit::json::refuseWith(invalid), kPageLimit);
}

// The file failure code of an RPC refusal of the document store, or none for errors that pass.
std::optional<std::string> documentFailureCode(std::exception_ptr error) {
  // An exception_ptr can be examined only by throwing it again. Other exceptions end in the empty
  // handler and give no code; the caller still holds the pointer and can pass the original on.
  try {
    std::rethrow_exception(error);
  } catch (const kit::backend::BackendError& e) {
    return caseDocumentRefusalCodes().map(e.code());
  } catch (...) {
  }
  return std::nullopt;
}

// Returns the exception instead of throwing it, which is the form the transfer helpers take as
// their failure callback; download also rethrows the result itself.
std::exception_ptr caseFileFailure(std::string code) {
  return std::make_exception_ptr(CustomerCaseFailure(std::move(code)));
}

// The case parser accepts a current version only when it is verified; none without one.
std::optional<StoredVersionView> caseVersionView(const CaseDocument& document) {
  if (!document.versionId) return std::nullopt;
  // Nothing is tested here: the flag rests wholly on the parser's rule, so a parser that let
  // unverified versions through would need a real check at this place.
  return StoredVersionView{.versionId = *document.versionId,
                           .verified = true,
                           .sha256 = document.sha256,
                           .byteSize = document.byteSize,
                           .safeFileName = document.name};
}

// Reads the reply of an upload with the same parser as the list, then reduces it to the neutral
// view of the shared upload code, where the case is the parent. A document without a version gives
// a view without a current version.
StoredDocumentView caseDocumentReceipt(const kit::Json& value) {
  const CaseDocument document = CaseDocument::fromJson(value);
  StoredDocumentView view{.documentId = document.id.value(),
                          .organizationId = document.organizationId,
                          .parentId = document.caseIdValue.value()};
  view.currentVersion = caseVersionView(document);
  return view;
}

// Rethrows a document store error: backend refusals as file failures, the rest unchanged.
[[noreturn]] void rethrowDocumentError(std::exception_ptr error) {
  if (std::optional<std::string> code = documentFailureCode(error)) throw CustomerCaseFailure(*code);
  std::rethrow_exception(error);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Codes outside it become "unconfirmed", since an unknown error does not tell whether
// a command took effect.
const RefusalCodeTable& customerCaseRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "denied"}, {{"40001"}, "conflict"}, {{"22023", "22P02", "23514"}, "invalid"}},
      "unconfirmed");
  return table;
}

// Finer than the table for cases: there "42501" and "PGRST301" are both "denied", here a missing
// right is "fileDenied" and a rejected session is "fileAuth". Screens that react to these codes
// cannot swap the two tables.
const RefusalCodeTable& caseDocumentRefusalCodes() {
  static const RefusalCodeTable table({{{"42501"}, "fileDenied"},
                                       {{"PGRST301", "PGRST303"}, "fileAuth"},
                                       {{"40001"}, "fileConflict"},
                                       {{"22023", "22P02", "23514"}, "fileInput"}},
                                      "fileUnconfirmed");
  return table;
}

// Failures of the file transfer bring an HTTP status and perhaps no code, so the channel decides
// from both and the RPC tables above are not used.
std::string caseDocumentEdgeFailureCode(const std::optional<std::string>& code, int status) {
  return caseDocumentsChannel().failureCode(code, status);
}

kit::Future<CasePage<CustomerCase>> SupabaseCustomerCaseStore::list(OrganizationId organizationId,
                                                                    std::optional<CustomerId> customerId,
                                                                    std::optional<CustomerCaseId> afterId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  // The key is sent even without a customer, with null as its value, so the RPC gets the same set
  // of parameters on each call.
  params.set("customer_id_input", idOrNull(customerId));
  params.set("after_id_input", idOrNull(afterId));
  const kit::Json reply = co_await callCaseRpc(client_, "list_my_customer_cases", params.build());
  const kit::Json* schema = reply.find("schemaVersion");
  const kit::Json* organization = reply.find("organizationId");
  // The kind is tested before asInt and the string type before asString, so a missing or wrongly
  // typed field ends in the format error below. Any schema version other than 1 is refused rather
  // than read on a guess.
  if (schema == nullptr || schema->kind() != kit::Json::Kind::integer || schema->asInt() != 1 ||
      organization == nullptr || !organization->isString() ||
      organization->asString() != organizationId.value()) {
    throw kit::FormatError("Invalid cases page");
  }
  const kit::Json& cases = pageArray(reply, "cases", "Invalid cases page");
  CasePage<CustomerCase> page;
  std::vector<std::string> ids;
  for (const kit::Json& value : cases.elements()) {
    page.items.push_back(caseOfOrganization(value, organizationId));
    // Read back from the page because the parsed case has already been moved into it.
    ids.push_back(page.items.back().id().value());
  }
  readCasePageCursor(page, reply.find("nextCursor"), "Invalid cases cursor");
  // Refuses a page that names the same case twice, such as ids A, B, A. The cursor was read just
  // above, so none is passed here.
  checkPageIds(ids, std::nullopt, PageRules{.distinctIds = true, .cursorMessage = "Invalid cases cursor"});
  co_return page;
}

kit::Future<CaseDetail> SupabaseCustomerCaseStore::get(OrganizationId organizationId,
                                                       CustomerCaseId caseIdValue,
                                                       std::optional<CaseMessageId> afterMessageId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("case_id_input", caseIdValue.value());
  params.set("after_message_id_input", idOrNull(afterMessageId));
  const kit::Json reply = co_await callCaseRpc(client_, "get_my_customer_case", params.build());
  CaseDetail detail = CaseDetail::fromJson(reply);
  // Both parts are needed: another case of the same organization would pass the first comparison,
  // and only the id shows that it is not the one asked for.
  if (detail.item.organizationId() != organizationId || detail.item.id() != caseIdValue)
    throw kit::FormatError("Case scope mismatch");
  co_return detail;
}

kit::Future<CasePage<CaseTarget>> SupabaseCustomerCaseStore::targets(OrganizationId organizationId,
                                                                     std::optional<CustomerId> customerId,
                                                                     std::optional<ProjectId> afterId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("customer_id_input", idOrNull(customerId));
  params.set("after_id_input", idOrNull(afterId));
  const kit::Json reply = co_await callCaseRpc(client_, "list_my_customer_case_targets", params.build());
  const kit::Json& targets = pageArray(reply, "targets", "Invalid targets page");
  CasePage<CaseTarget> page;
  for (const kit::Json& value : targets.elements()) page.items.push_back(CaseTarget::fromJson(value));
  readCasePageCursor(page, reply.find("nextCursor"), "Invalid targets page");
  co_return page;
}

kit::Future<CustomerCase> SupabaseCustomerCaseStore::command(OrganizationId organizationId,
                                                             std::optional<CustomerCaseId> caseIdValue,
                                                             std::int64_t expectedRevision,
                                                             std::string command, kit::Json payload,
                                                             std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("case_id_input", idOrNull(caseIdValue));
  // The revision the caller worked from. When the backend refuses with "40001", the caller sees
  // "conflict" and has to load the case again before another try.
  params.set("expected_revision_input", expectedRevision);
  params.set("command_input", command);
  // A payload that is no object, such as null or an array, is sent as an empty object, so commands
  // without data need no special value from the caller.
  params.set("payload_input", payload.isObject() ? payload : kit::Json::object());
  // Taken from the caller and not made here, so whoever repeats a command after "unconfirmed"
  // decides whether it goes out under the same id.
  params.set("request_id_input", requestId);
  const kit::Json reply = co_await callCaseRpc(client_, "apply_my_customer_case_command", params.build());
  co_return caseOfOrganization(reply, organizationId);
}

// Does not use callCaseRpc, because a refusal has to come out with a file code: "42501" is
// "fileDenied" here and would be "denied" there.
kit::Future<CasePage<CaseDocument>> SupabaseCaseDocumentStore::list(OrganizationId organizationId,
                                                                    CustomerCaseId caseIdValue,
                                                                    std::optional<CaseDocumentId> afterId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("case_id_input", caseIdValue.value());
  params.set("after_id_input", idOrNull(afterId));
  params.set("include_archived_input", false);
  kit::Json reply;
  try {
    const kit::Json answer = co_await client_->rpc("list_my_customer_case_documents", params.build());
    reply = answer;
  } catch (...) {
    // Does not return, so the code after the handler runs only with a reply that has arrived.
    rethrowDocumentError(std::current_exception());
  }
  reply = caseObject(reply);
  const kit::Json* organization = reply.find("organizationId");
  const kit::Json* caseOfPage = reply.find("caseId");
  // The page names its organization and case itself, so even an empty list is known to answer this
  // request; the documents are compared one by one further down.
  if (organization == nullptr || !organization->isString() ||
      organization->asString() != organizationId.value() || caseOfPage == nullptr ||
      !caseOfPage->isString() || caseOfPage->asString() != caseIdValue.value()) {
    throw kit::FormatError("Invalid case file page");
  }
  const kit::Json& documents = pageArray(reply, "documents", "Invalid case file page");
  CasePage<CaseDocument> page;
  for (const kit::Json& value : documents.elements()) {
    CaseDocument document = CaseDocument::fromJson(value);
    if (document.organizationId != organizationId || document.caseIdValue != caseIdValue)
      throw kit::FormatError("File scope mismatch");
    page.items.push_back(std::move(document));
  }
  readCasePageCursor(page, reply.find("nextCursor"), "Invalid case file page");
  co_return page;
}

kit::Future<void> SupabaseCaseDocumentStore::upload(OrganizationId organizationId, CustomerCaseId caseIdValue,
                                                    std::string requestId, std::string fileName,
                                                    std::string bytes) {
  DocumentUpload upload{.organizationId = organizationId,
                        .parentId = caseIdValue.value(),
                        .expectedRevision = 0,
                        .requestId = std::move(requestId),
                        .kind = "documentation",
                        .fileName = std::move(fileName)};
  // The shared upload knows neither cases nor their failures: this reader explains the backend's
  // receipt to it, and the failure callback turns its codes into CustomerCaseFailure.
  DocumentReceiptReader read = caseDocumentReceipt;
  TransferFailure failure = caseFileFailure;
  co_await uploadDocument(client_, caseDocumentsChannel(), std::move(upload), std::move(bytes),
                          std::move(read), std::move(failure));
}

kit::Future<std::string> SupabaseCaseDocumentStore::download(OrganizationId organizationId,
                                                             CustomerCaseId caseIdValue,
                                                             CaseDocument document) {
  std::optional<StoredVersionView> version = caseVersionView(document);
  // Ends before any request is made: without a current version there is no size or SHA-256 to
  // check the bytes against. It also makes the dereference of the version below valid.
  if (!version) std::rethrow_exception(caseFileFailure(caseDocumentsChannel().unverifiedCode));
  TransferFailure failure = caseFileFailure;
  std::string bytes = co_await downloadDocument(client_, caseDocumentsChannel(), organizationId,
                                                caseIdValue.value(), std::move(*version), std::move(failure));
  co_return bytes;
}

}  // namespace talvaris::customer_cases
