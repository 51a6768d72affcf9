// The contract creator as a tool of the tool platform: ContractsB2BTool (manifest "contracts_b2b" 2.3.1,
// signed in, 2 MiB in, 48 MiB out), its one ContractExecutor and its screens (the input screen,
// the two result views and the manifest's texts).
//
//   auto tool = talvaris::contracts_b2b::makeContractsB2BTool();
#pragma once

#include <memory>
#include <string>

#include "src/tools/contracts_b2b/contract_executor.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_package.h"

namespace talvaris::contracts_b2b {

ToolManifest contractsB2BManifest();

class ContractsB2BTool final : public ToolParts<ContractExecutor> {
 public:
  ContractsB2BTool();

  // One issue "contracts.invalid_input" for any fault of the envelope or its document.
  ToolValidationResult validateInput(const kit::Json& input) const override;
  // One issue "contracts.invalid_output" unless the engine answer or delivery holds together.
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  // The payload's "artifacts" is a list.
  bool canExportResult(const ToolRunResult& result) const override;
  // Signed in; "capability_execution" for a delivery, else "contract_engine". Throws without a request.
  ToolExecutionPolicy executionPolicyForInput(const kit::Json& input) const override;
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;
  // The one PDF among the export files; ToolArgumentError when there is none or more than one.
  ToolExportFile createExportFile(const ToolRunResult& result) const override;
};

std::shared_ptr<const ContractsB2BTool> makeContractsB2BTool();

ToolPackage toolPackage();

}  // namespace talvaris::contracts_b2b
