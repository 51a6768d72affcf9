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

kit::Json documentDetailParams(const DocumentOwner& owner, const std::string& organizationId,
                               const std::string& documentId, std::optional<std::int64_t> afterVersion) {
  return kit::Json{{"organization_id_input", organizationId},
                   {std::string(owner.parameter), owner.id},
                   {"document_id_input", documentId},
                   {"after_version_input", afterVersion ? kit::Json(*afterVersion) : kit::Json(nullptr)}};
}

kit::Json documentCommandParams(const DocumentOwner& owner, const std::string& organizationId,
                                const std::string& documentId, std::int64_t expectedRevision,
                                const std::string& requestId, const std::string& command,
                                const kit::Json& payload) {
  return kit::Json{{"organization_id_input", organizationId},
                   {std::string(owner.parameter), owner.id},
                   {"document_id_input", documentId},
                   {"expected_revision_input", expectedRevision},
                   {"request_id_input", requestId},
                   {"command_input", command},
                   {"payload_input", payload.isObject() ? payload : kit::Json::object()}};
}

}  // namespace talvaris
