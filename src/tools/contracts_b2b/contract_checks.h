// The contracts tool's checks of a run: the input envelope (validateContractInput), the three shapes of
// output (validateContractOutput: an engine answer, a draft delivery, a document delivery through
// validateCreatorOutput), and the export files of a delivered result. A check never throws: it gives
// one issue, "contracts.invalid_input" or "contracts.invalid_output".
//
//   if (!validateContractOutput(output).isValid()) ...   // the host ends the run "tool.output.invalid"
#pragma once

#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::contracts_b2b {

inline constexpr const char* kPdfMime = "application/pdf";
inline constexpr const char* kDocxMime =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
// The decoded files of a document delivery together.
inline constexpr std::int64_t kCreatorBundleByteLimit = 33554432;

ToolValidationResult validateContractInput(const kit::Json& input);
ToolValidationResult validateContractOutput(const kit::Json& output);
ToolValidationResult validateCreatorOutput(const kit::Json& output);

// One file per entry of "artifacts", in order; ToolArgumentError on "safeFileName" for an unsafe name,
// kit::FormatError for a payload of another shape or bad Base64.
std::vector<ToolExportFile> contractExportFiles(const kit::Json& payload);

// "capability_execution" for the two deliveries, else "contract_engine"; kit::FormatError without a
// request object.
std::string contractRequiredService(const kit::Json& input);

}  // namespace talvaris::contracts_b2b
