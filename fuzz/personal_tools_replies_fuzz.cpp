// The personal tools adapter's replies from any input (reply statuses, then replies between NUL bytes):
// a paid start, an operation's state, a result and one of its files, the catalogue, the wallet, the
// orders, the history and its quota, a priced preview and an order, and a checkout each settle with a
// value or a failure the adapter documents; a checkout address it accepts is https on the checkout host.
#include <memory>
#include <optional>
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/json/json.h"
#include "src/core/web_address.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace {

using talvaris::fuzz::require;
using talvaris::fuzz::requireStoreOutcome;

constexpr const char* kUser = "0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
constexpr const char* kId = "a1111111-1111-4111-8111-111111111111";

talvaris::ToolCapabilityRequest paidRequest() {
  const kit::Json input{{"text", "abc"}};
  return talvaris::ToolCapabilityRequest({.toolKey = talvaris::ToolKey("sample_tool"),
                                          .capabilityId = talvaris::ToolCapabilityId("sample.generate"),
                                          .productVersion = "1.0.0",
                                          .inputSchemaId = "sample_tool.input",
                                          .inputSchemaVersion = 1,
                                          .requestId = kId,
                                          .inputHash = talvaris::toolInputHash(input),
                                          .expectedDraftRevision = 0,
                                          .input = input});
}

// The adapter's failures beside the store's: a tool failure code, a malformed id or key, a cancellation.
template <class T>
kit::Future<T> settles(talvaris::fuzz::ScriptedBackend& backend, kit::Future<T> call) {
  return requireStoreOutcome<talvaris::ToolExecutionFailure, talvaris::ToolArgumentError,
                             talvaris::ToolExecutionCancelled>(backend, std::move(call));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 14);
  auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
  session->signIn(kUser, 1);
  auto tool = std::make_shared<talvaris::testing::ControlledTool>(talvaris::testing::testManifest(
      "sample_tool", {talvaris::ToolAccessMode::anonymous, talvaris::ToolAccessMode::signedIn}));
  auto adapter = talvaris::TalvarisPersonalToolsAdapter::create(backend.client(), session,
                                                                {{tool->manifest().key(), tool}});

  settles(backend, adapter->start(paidRequest()));
  settles(backend, adapter->getOperation(talvaris::toolOperationId(kId)));
  // A file is fetched under the descriptor read again just before: its checks are the adapter's.
  const auto result = settles(backend, adapter->getResult(talvaris::toolResultId(kId)));
  const talvaris::ToolArtifactId artifact = result.hasValue() && !result.value().artifacts().empty()
                                                ? result.value().artifacts().front().artifactId()
                                                : talvaris::toolArtifactId("a");
  settles(backend, adapter->download(talvaris::toolResultId(kId), artifact));
  settles(backend, adapter->catalog());
  settles(backend, adapter->wallet());
  settles(backend, adapter->orders());
  settles(backend, adapter->history());
  settles(backend, adapter->historyQuota());
  const talvaris::PersonalOrderRequest order{.skuVersionId = talvaris::PersonalSkuVersionId::require("sku-1"),
                                             .currency = "PLN",
                                             .providerMode = "live"};
  settles(backend, adapter->previewOrder(order));
  settles(backend, adapter->createOrder(order));
  const auto checkout = settles(backend, adapter->checkout(talvaris::PersonalOrderId::require("o-1")));
  if (checkout.hasValue()) {
    const std::optional<talvaris::WebAddress> address = talvaris::WebAddress::parse(checkout.value());
    require(address && address->scheme == "https" && address->host == "checkout.stripe.com" &&
                address->userInfo.empty() && address->effectivePort() == 443,
            "a checkout opens only https on the checkout host");
  }
  return 0;
}
