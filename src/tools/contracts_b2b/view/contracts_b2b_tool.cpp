// The contracts tool's object and screens.
#include "src/tools/contracts_b2b/view/contracts_b2b_tool.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/tools/contracts_b2b/contract_checks.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/contracts_b2b/view/contract_creator_scene.h"
#include "src/tools/contracts_b2b/view/contract_input_scene.h"
#include "src/tools/contracts_b2b/view/contract_results.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_execution_policy.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::contracts_b2b {

namespace {

namespace material = kit::ui::material;
using kit::ui::make;

}  // namespace

// The constructor passes this manifest to the base, and results built from it carry the same key
// and schema versions. The byte limits are whole mebibytes: 2 * 1024 * 1024 = 2097152 in and 48 *
// 1024 * 1024 = 50331648 out. No service is listed as required here, since that depends on the
// request and is answered by executionPolicyForInput.
ToolManifest contractsB2BManifest() {
  return ToolManifest(
      {.key = ToolKey(kContractsToolKey),
       .productVersion = "2.3.1",
       .nameKey = "contracts.name",
       .descriptionKey = "contracts.description",
       .accessModes = {ToolAccessMode::signedIn},
       .inputSchemaId = "contracts_b2b.input",
       .inputSchemaVersion = 2,
       .outputSchemaId = "contracts_b2b.output",
       .outputSchemaVersion = 2,
       .maxInputBytes = 2097152,
       .maxOutputBytes = 50331648,
       .optionalIntegrationKeys = {"personal_library", "identity_directory", "contract_launch"}});
}

namespace {

// CreatorResult for a creator delivery (a "document" object), else ContractResult.
std::shared_ptr<const kit::ui::Widget> contractResult(const ToolResultBinding& binding,
                                                      const std::string& languageCode) {
  // The result pointer is tested before the payload is read; an empty binding goes to
  // ContractResult, which copes with a missing result.
  if (binding.result && binding.result->payload()["document"].isObject())
    return make<CreatorResult>(binding, languageCode);
  return make<ContractResult>(binding, languageCode);
}

// "contracts.name" and "contracts.description" are the creator's texts; every other key the form's "error".
std::string contractToolText(const std::string& key, const std::string& languageCode) {
  if (key == "contracts.name") return creatorText("name", languageCode);
  if (key == "contracts.description") return creatorText("description", languageCode);
  // Validation codes have no text of their own here: "contracts.invalid_input" and an unknown key
  // both give the form's general error sentence.
  return contractText("error", languageCode);
}

}  // namespace

// The base receives everything that stays the same for the tool's lifetime: manifest, executor and
// screens. The overrides below only add what depends on a given input or result.
ContractsB2BTool::ContractsB2BTool()
    : ToolParts(contractsB2BManifest(), std::make_shared<ContractExecutor>(),
                std::make_shared<const ToolScreens>(ToolScreens::Parts{
                    .input = [](const ToolInputBinding& binding,
                                const std::string& languageCode) -> std::shared_ptr<const kit::ui::Widget> {
                      return make<ContractVersionScene>(binding, languageCode);
                    },
                    .result = contractResult,
                    .text = contractToolText})) {}

ToolValidationResult ContractsB2BTool::validateInput(const kit::Json& input) const {
  return validateContractInput(input);
}

ToolValidationResult ContractsB2BTool::validateOutput(const kit::Json& output) const {
  return validateContractOutput(output);
}

// Looks at the list itself and not at its entries, so a result with two PDFs passes here although
// createExportFile throws for it.
bool ContractsB2BTool::canExportResult(const ToolRunResult& result) const {
  return result.payload()["artifacts"].isArray();
}

ToolExecutionPolicy ContractsB2BTool::executionPolicyForInput(const kit::Json& input) const {
  return ToolExecutionPolicy(ToolAccessMode::signedIn, {contractRequiredService(input)});
}

std::vector<ToolExportFile> ContractsB2BTool::createExportFiles(const ToolRunResult& result) const {
  return contractExportFiles(result.payload());
}

ToolExportFile ContractsB2BTool::createExportFile(const ToolRunResult& result) const {
  std::vector<ToolExportFile> pdfs;
  for (ToolExportFile& file : createExportFiles(result)) {
    // The files are moved out of the temporary vector, which the range-for keeps alive until the
    // loop ends.
    if (file.mimeType() == kPdfMime) pdfs.push_back(std::move(file));
  }
  // Checked before front(), which must not be called on an empty vector. One PDF beside one DOCX
  // passes; two PDFs throw, as no rule picks between them.
  if (pdfs.size() != 1) throw ToolArgumentError("A contract result exports exactly one PDF.");
  // The explicit move is needed because a vector element isn't moved implicitly on return and
  // would be copied.
  return std::move(pdfs.front());
}

std::shared_ptr<const ContractsB2BTool> makeContractsB2BTool() {
  return std::make_shared<const ContractsB2BTool>();
}

ToolPackage toolPackage() {
  // The factory ignores the product ports, since the tool is built without arguments. Both text
  // tables travel with the package, each under the path of its source file.
  return {.key = kContractsToolKey,
          .make = [](const ToolProductPorts&) -> std::shared_ptr<const TalvarisTool> {
            return makeContractsB2BTool();
          },
          .texts = {{.file = "src/tools/contracts_b2b/texts/contract_texts.inc", .rows = contractTextTable()},
                    {.file = "src/tools/contracts_b2b/texts/creator_texts.inc", .rows = creatorTextTable()}}};
}

}  // namespace talvaris::contracts_b2b
