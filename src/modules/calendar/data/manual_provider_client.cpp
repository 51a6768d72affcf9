// The "manual-providers" edge function client.
#include "src/modules/calendar/data/manual_provider_client.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::calendar {

// Sends one action per call to the backend function and turns the outcome into a reply object or a
// typed failure. The kind's name goes into the request body, where any kind other than autenti is
// written as "outlook". Failures carry a text code, looked up the same way in error bodies and in
// successful replies. Wiping a typed secret is a separate step that call does not perform.
std::string_view manualProviderKindName(ManualProviderKind kind) {
  return kind == ManualProviderKind::autenti ? "autenti" : "outlook";
}

// The overwrite must come before clear, which sets the size to zero and would leave the loop
// nothing to do. Writing through volatile keeps the compiler from dropping stores that nobody
// reads back.
void wipeSecretText(std::string& text) {
  volatile char* bytes = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
  text.clear();
}

namespace {

// The result points into body, so it is usable only while body lives.
const kit::Json* textCode(const kit::Json& body) {
  if (!body.isObject()) return nullptr;
  const kit::Json* code = body.find("code");
  return code != nullptr && code->isString() ? code : nullptr;
}

}  // namespace

kit::Future<kit::Json> SupabaseManualProviderClient::call(OrganizationId organizationId,
                                                          ManualProviderKind kind, std::string action,
                                                          ManualProviderFields fields) {
  kit::JsonObjectBuilder body;
  body.set("organizationId", organizationId.value());
  body.set("kind", std::string(manualProviderKindName(kind)));
  body.set("action", std::move(action));
  for (auto& [key, value] : fields) body.set(key, std::move(value));
  fields.clear();
  kit::backend::FunctionInvokeOptions options{.body = body.build()};
  kit::backend::FunctionResponse response;
  try {
    response = co_await client_->invoke("manual-providers", std::move(options));
  } catch (const kit::backend::FunctionError& error) {
    const kit::Json* code = textCode(error.details());
    // Only FunctionError is translated here; other exceptions reach the caller unchanged.
    throw ManualProviderFailure(code != nullptr ? std::string(code->asString()) : kManualUnavailable);
  }
  if (response.kind != kit::backend::FunctionBodyKind::json || !response.json.isObject()) {
    throw kit::FormatError("Invalid manual provider reply");
  }
  // A numeric code does not count: {"code":409,"x":1} is returned as an ordinary reply.
  if (const kit::Json* code = textCode(response.json))
    throw ManualProviderFailure(std::string(code->asString()));
  co_return response.json;
}

const kit::Provider<std::shared_ptr<ManualProviderClient>> manualProviderClientProvider =
    kit::Provider<std::shared_ptr<ManualProviderClient>>([](kit::Ref& ref)
                                                             -> std::shared_ptr<ManualProviderClient> {
      return std::make_shared<SupabaseManualProviderClient>(ref.watch(backendClientProvider));
    }).named("manualProviderClientProvider");

}  // namespace talvaris::calendar
