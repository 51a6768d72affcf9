// The commerce command's replies from any input (the statuses, the grant reply, then the command's two
// replies), for an RPC command and a payment command: the gateway settles with the reply, a refusal
// of the backend or function, a transport error or a malformed reply, and nothing else.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/backend/errors.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "src/commerce/commerce_command_gateway.h"

namespace {

void run(const std::vector<std::string_view>& parts, const std::string& command) {
  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1], parts[2], parts[3]});
  talvaris::SupabaseCommerceCommandGateway gateway(backend.client(), [] { return std::string("req-1"); });
  const kit::Json parameters{{"order_id_input", "o-1"}};
  const std::optional<std::int64_t> revision = 4;
  auto reply = gateway.execute(command, parameters, "o-1", revision);
  backend.settle(reply);
  if (!reply.hasError()) return;
  try {
    std::rethrow_exception(reply.error());
  } catch (const kit::backend::BackendError&) {
  } catch (const kit::backend::FunctionError&) {
  } catch (const kit::http::HttpError&) {
  } catch (const kit::FormatError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 4);
  run(parts, "plan.archive");
  run(parts, "payment.refund");
  return 0;
}
