// The contracts tool's one executor and the envelope the form's screens send it. The two deliveries
// ("deliver": a form draft, "contract.export.deliver": a creator document) run the server capability
// "contracts.generate" and return the document the backend echoed with the downloaded files in Base64;
// every other operation goes unchanged to the host service "contract_engine" and returns its draft.
//
//   const kit::Json input = contractRequest("deliver", kit::Json{{"draft", draft.json()}});
//   kit::Json output = co_await ContractExecutor().execute(input, context);
#pragma once

#include <string>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris::contracts_b2b {

inline constexpr const char* kContractsToolKey = "contracts_b2b";
inline constexpr const char* kContractCapability = "contracts.generate";
inline constexpr const char* kContractEngineKey = "contract_engine";
// The product versions the capability is asked for, per road.
inline constexpr const char* kDraftDeliveryVersion = "1.1.3";
inline constexpr const char* kCreatorDeliveryVersion = "2.3.1";

// {"request": {"apiVersion": 1, "operation", "payload", "inputHash", "requestId" (new), "documentId" (the
// draft's id or null), "expectedRevision" (the draft's revision or 0)}}. ContractShapeError for a
// "draft" that is neither an object nor null.
kit::Json contractRequest(const std::string& operation, const kit::Json& payload);

class ContractExecutor final : public ToolExecutor {
 public:
  // Fails with ToolExecutionFailure ("contracts.service_unavailable", the engine's code or
  // "contracts.failed", "contracts.artifact_mismatch", the capability's own codes), ToolExecutionCancelled,
  // or a reader's failure for a document it refuses.
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;
};

}  // namespace talvaris::contracts_b2b
