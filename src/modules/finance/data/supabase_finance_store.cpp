// The finance port over the backend's finance RPCs and the "finance-provider" edge function.
#include "src/modules/finance/data/supabase_finance_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::finance {
namespace {

// Sends finance reads and writes to the backend through one client and turns the replies into
// typed records. The four RPC methods go through callFinanceRpc, so a failed call surfaces as
// FinanceFailure, while a reply that arrives but does not parse or match raises kit::FormatError
// from the method itself. The provider operation takes another path, through invoke and
// providerResult, and there a malformed reply ends as a FinanceFailure code too. Arguments that
// belong to another organization are refused before a request is built. The store keeps no state
// between calls apart from the client.
constexpr const char* kProviderFunction = "finance-provider";

// One RPC, its reply unchanged; a refusal by the finance table, any other failure "unconfirmed".
kit::Future<kit::Json> callFinanceRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                      kit::Json params) {
  // Only the handlers fill this; the success path leaves through co_return, so the throw at the
  // end is reached with a code set.
  std::string code;
  try {
    co_return co_await client->rpc(std::move(name), std::move(params));
  } catch (const kit::backend::BackendError& error) {
    // Backend code 40001 becomes "conflict", while 23505, which has no row in the table, becomes
    // the default "unconfirmed".
    code = financeRefusalCodes().map(error.code());
  } catch (...) {
    // Not an answer from the backend, so a write may or may not have been applied; the code says
    // unknown rather than refused.
    code = "unconfirmed";
  }
  throw FinanceFailure(code);
}

// The provider's reply body read into its result; FinanceFailure for every other ending.
kit::Json providerResult(const kit::backend::FunctionResponse& response) {
  // Runs before the status is looked at, so a body that is not an object fails here even on an
  // error status.
  const kit::Json body = finance_contract::financeObject(response.json);
  if (response.status < 200 || response.status > 299) {
    const kit::Json* code = body.find("code");
    // A 409 with a text "code" at the top level passes that code on unchanged; a 500 that carries
    // only a message gives "unconfirmed".
    throw FinanceFailure(code != nullptr && code->isString() ? std::string(code->asString()) : "unconfirmed");
  }
  const kit::Json* state = body.find("state");
  const std::string_view stateText = state != nullptr && state->isString() ? state->asString() : "";
  // The result must itself be an object; a completed operation whose result is a list fails here
  // instead of returning it.
  if (stateText == "completed") return finance_contract::financeObject(body["result"]);
  if (stateText == "uncertain") throw FinanceFailure("uncertain");
  // Reached for a missing or unknown state as well as for a failed one, so a text code inside the
  // result is still reported when the state is absent.
  const kit::Json& result = body["result"];
  const kit::Json* code = result.isObject() ? result.find("code") : nullptr;
  // A code that is present but not text counts as an unreadable reply, not as a missing code;
  // asString is therefore reached only with text.
  if (code != nullptr && !code->isString()) throw kit::FormatError("Invalid finance record");
  throw FinanceFailure(code != nullptr ? std::string(code->asString()) : "unconfirmed");
}

}  // namespace

const RefusalCodeTable& financeRefusalCodes() {
  // Built on the first call, with thread-safe initialization, and then shared; callers may hold
  // the reference because the table has static storage.
  static const RefusalCodeTable table(
      {{{"42501"}, "denied"}, {{"40001"}, "conflict"}, {{"22023"}, "invalid"}, {{"P0001"}, "rateLimited"}},
      "unconfirmed");
  return table;
}

// The list is accepted or refused as a whole: one connection that is broken or from another
// organization discards the rest.
kit::Future<std::vector<FinanceConnection>> SupabaseFinanceStore::connections(OrganizationId organizationId) {
  kit::Json params = kit::JsonObjectBuilder().set("organization_id_input", organizationId.value()).build();
  const kit::Json reply = co_await callFinanceRpc(client_, "list_my_finance_connections", std::move(params));
  if (!reply.isArray()) throw kit::FormatError("Invalid connections");
  std::vector<FinanceConnection> connections;
  connections.reserve(reply.size());
  for (const kit::Json& value : reply.elements()) connections.push_back(FinanceConnection::fromJson(value));
  // A separate pass after parsing, so a broken record reports its own parse error even when an
  // earlier record is from another organization.
  for (const FinanceConnection& connection : connections) {
    if (connection.organizationId() != organizationId) throw kit::FormatError("Finance scope mismatch");
  }
  co_return connections;
}

// Fetches one page. Without a target the request covers the organization, and afterId carries the
// nextCursor of the page before it.
kit::Future<FinancePageResult> SupabaseFinanceStore::documents(OrganizationId organizationId,
                                                               std::optional<FinanceDocumentId> afterId,
                                                               std::optional<FinanceTarget> target) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  // Type and id come from the same optional, so the backend gets both or two nulls, never half a
  // target.
  params.set("target_type_input", target ? kit::Json(target->targetType()) : kit::Json(nullptr));
  params.set("target_id_input", target ? kit::Json(target->targetId()) : kit::Json(nullptr));
  params.set("after_id_input", idOrNull(afterId));
  const kit::Json reply = finance_contract::financeObject(
      co_await callFinanceRpc(client_, "list_my_finance_documents", params.build()));
  const kit::Json* documents = reply.find("documents");
  if (documents == nullptr || !documents->isArray()) throw kit::FormatError("Invalid documents");
  FinancePageResult page;
  page.items.reserve(documents->size());
  for (const kit::Json& value : documents->elements()) page.items.push_back(FinanceDocument::fromJson(value));
  // Too long a page is refused, not cut, and shares its message with the organization check below.
  if (page.items.size() > kFinancePageLimit) throw kit::FormatError("Finance scope mismatch");
  for (const FinanceDocument& document : page.items) {
    if (document.organizationId() != organizationId) throw kit::FormatError("Finance scope mismatch");
  }
  // A missing key and an explicit null both mean that no page follows, and nextCursor stays unset.
  const kit::Json* cursor = reply.find("nextCursor");
  if (cursor != nullptr && !cursor->isNull()) {
    // With documents 1 and 2 on the page, only the id of 2 is accepted; continuing after 1 would
    // fetch 2 again. The empty test must come first, since back() on an empty vector is undefined.
    page.nextCursor = financeId<FinanceDocumentId>(*cursor);
    // The next page starts after the last document of this one.
    if (page.items.empty() || page.items.back().id() != *page.nextCursor)
      throw kit::FormatError("Invalid documents");
  }
  co_return page;
}

// The optional existing draft decides between creating and replacing: without it the document id
// is null and the expected revision 0; with it, its id and revision are sent, for example 3.
kit::Future<FinanceDocument> SupabaseFinanceStore::saveDraft(OrganizationId organizationId,
                                                             FinanceConnection connection,
                                                             std::optional<FinanceDocument> existing,
                                                             kit::Json fields, PartyRef party,
                                                             std::string requestId) {
  // Decided before any request leaves, so "denied" from here means that nothing was written.
  if (connection.organizationId() != organizationId ||
      (existing && existing->organizationId() != organizationId))
    throw FinanceFailure("denied");
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("document_id_input", existing ? kit::Json(existing->id().value()) : kit::Json(nullptr));
  params.set("connection_id_input", connection.id().value());
  params.set("expected_revision_input", existing ? existing->revision() : std::int64_t{0});
  params.set("party_id_input", party.id().value());
  params.set("party_revision_input", party.revision());
  params.set("fields_input", std::move(fields));
  params.set("request_id_input", requestId);
  const kit::Json reply = co_await callFinanceRpc(client_, "apply_my_finance_draft", params.build());
  FinanceDocument saved = FinanceDocument::fromJson(reply);
  // A new draft has no id to compare, so only its organization is checked; a replacement must come
  // back under the same id. The backend has already answered by now, so a mismatch does not prove
  // that nothing was saved.
  if (saved.organizationId() != organizationId || (existing && saved.id() != existing->id()))
    throw kit::FormatError("Finance write mismatch");
  co_return saved;
}

kit::Future<void> SupabaseFinanceStore::link(OrganizationId organizationId, FinanceDocument document,
                                             FinanceTarget target, std::string requestId) {
  if (document.organizationId() != organizationId) throw FinanceFailure("denied");
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("document_id_input", document.id().value());
  params.set("expected_revision_input", document.revision());
  params.set("target_type_input", target.targetType());
  params.set("target_id_input", target.targetId());
  params.set("request_id_input", requestId);
  const kit::Json reply = finance_contract::financeObject(
      co_await callFinanceRpc(client_, "link_my_finance_document", params.build()));
  // A missing key or a value that is not text counts as a mismatch and does not throw by itself.
  // It refers to reply, so it must not outlive this call.
  const auto textIs = [&reply](const char* key, std::string_view expected) {
    const kit::Json* value = reply.find(key);
    return value != nullptr && value->isString() && value->asString() == expected;
  };
  // The reply has to say linked and repeat the document, target type and target id that were sent;
  // one differing value is enough to fail. The type is tested before asBool reads the value.
  const kit::Json* linked = reply.find("linked");
  if (linked == nullptr || !linked->isBool() || !linked->asBool() ||
      !textIs("documentId", document.id().value()) || !textIs("targetType", target.targetType()) ||
      !textIs("targetId", target.targetId()))
    throw kit::FormatError("Finance link mismatch");
}

kit::Future<kit::Json> SupabaseFinanceStore::providerOperation(OrganizationId organizationId,
                                                               std::string operation, kit::Json input,
                                                               std::string requestId) {
  kit::JsonObjectBuilder body;
  body.set("organizationId", organizationId.value());
  body.set("operation", operation);
  body.set("input", std::move(input));
  body.set("requestId", requestId);
  std::string code;
  // Covers the reading of the reply as well as the call, so a kit::FormatError from providerResult
  // ends in the last handler as "unconfirmed".
  try {
    kit::backend::FunctionInvokeOptions options;
    options.body = body.build();
    const kit::backend::FunctionResponse response =
        co_await client_->invoke(kProviderFunction, std::move(options));
    co_return providerResult(response);
  } catch (const FinanceFailure& failure) {
    // Keeps the code chosen by providerResult; without this handler the catch-all would turn
    // "uncertain" or a provider code into "unconfirmed".
    code = failure.code();
  } catch (const kit::backend::FunctionError& error) {
    // These codes are not run through financeRefusalCodes, so the caller may see a raw backend
    // code here where an RPC would give a mapped one.
    code = edgeFunctionErrorCode(error).value_or("unconfirmed");
  } catch (...) {
    code = "unconfirmed";
  }
  throw FinanceFailure(code);
}

}  // namespace talvaris::finance
