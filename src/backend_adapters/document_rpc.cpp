// The RPC side every document family's store shares.
#include "src/backend_adapters/document_rpc.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"

namespace talvaris {

kit::Future<kit::Json> callDocumentRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json params, const RefusalCodeTable& refusals,
                                       TransferFailure failure) {
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return documentObject(reply);
  } catch (const kit::backend::BackendError& error) {
    code = refusals.map(error.code());
  }
  std::rethrow_exception(failure(code));
}

bool isDocumentSchemaOne(const kit::Json& value) {
  return value.kind() == kit::Json::Kind::integer && value.asInt() == 1;
}

bool isDocumentText(const kit::Json& value, const std::string& expected) {
  return value.isString() && value.asString() == expected;
}

kit::JsonObjectBuilder documentRpcParams(const DocumentOwner& owner, const OrganizationId& organizationId,
                                         std::string_view document) {
  return kit::JsonObjectBuilder()
      .set("organization_id_input", organizationId.value())
      .set(owner.parameter, owner.id)
      .set("document_id_input", std::string(document));
}

}  // namespace talvaris
