// The RPC side every document family's store shares.
#include "src/backend_adapters/document_rpc.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"

namespace talvaris {

// Only a BackendError is turned into a family failure; the format error from documentObject and
// every other exception leave with their own type. `refusals` is held by reference across the
// co_await, so the table must outlive the returned future.
kit::Future<kit::Json> callDocumentRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json params, const RefusalCodeTable& refusals,
                                       TransferFailure failure) {
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return documentObject(reply);
  } catch (const kit::backend::BackendError& error) {
    // Success has already returned, so the rethrow below is reached only with a mapped code.
    code = refusals.map(error.code());
  }
  std::rethrow_exception(failure(code));
}

// For family "project_documents", "40001" becomes "project_documents.revision_conflict".
RefusalCodeTable documentRefusalCodes(std::string_view family) {
  const std::string prefix = std::string(family) + ".";
  return RefusalCodeTable({{{"42501", "PGRST301"}, prefix + "access_denied"},
                           {{"40001"}, prefix + "revision_conflict"},
                           {{"P5175"}, prefix + "quota_unconfigured"},
                           {{"P5176"}, prefix + "quota_exceeded"},
                           {{"P5177"}, prefix + "unverified"},
                           {{"22023", "22P02", "23514", "23502", "23505"}, prefix + "invalid_input"}},
                          prefix + "unconfirmed");
}

// The kind is tested first, so asInt is asked only of an integer; the text "1" is refused.
bool isDocumentSchemaOne(const kit::Json& value) {
  return value.kind() == kit::Json::Kind::integer && value.asInt() == 1;
}

// The match is exact: an id echoed in another letter case is refused.
bool isDocumentText(const kit::Json& value, const std::string& expected) {
  return value.isString() && value.asString() == expected;
}

// Returned unbuilt, so the detail and command calls can add their own fields before build().
kit::JsonObjectBuilder documentRpcParams(const DocumentOwner& owner, const OrganizationId& organizationId,
                                         std::string_view document) {
  return kit::JsonObjectBuilder()
      .set("organization_id_input", organizationId.value())
      .set(owner.parameter, owner.id)
      .set("document_id_input", std::string(document));
}

}  // namespace talvaris
