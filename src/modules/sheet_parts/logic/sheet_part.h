// A project part and the sheet-metal designer's document: the specification a part opens the designer
// with (its stored one, or a blank 100 by 60 rectangle, with the part's own name, quantity, material and
// thickness written over it), and the part a delivered durable result of the designer becomes.
//
//   std::optional<SheetSpecification> start = projectPartSheetSpecification(part);
//   ProjectPartCreation creation = sheetPartFromResult(result, id);   // after adapter->getResult(id)
#pragma once

#include <optional>
#include <string_view>

#include "src/modules/project_parts/model/project_part.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/tool_ids.h"

namespace talvaris {
class ToolCapabilityResult;
}  // namespace talvaris

namespace talvaris::sheet_parts {

// kit::FormatError "This result is not a sheet specification" for a part the designer cannot open
// (canEditProjectPartInSheet), or the specification's own issue code when the merged document is invalid.
sheet_metal::SheetSpecification projectPartSheetSpecification(const project_parts::ProjectPart& part);

// The part the result asked for as `resultId` becomes. A ToolExecutionFailure "sheet.durable_required" for
// a result that is not durable (a free run served from the adapter's own cache), the specification's issue
// code when the result's report carries none that reads, and kit::FormatError "Invalid part result" for a
// reply for another result.
project_parts::ProjectPartCreation sheetPartFromResult(const ToolCapabilityResult& result,
                                                       const ToolResultId& resultId);
// The result id the designer hands back: kit::FormatError "Invalid part result" unless the text is a tool
// UUID (version 1 to 8, variant 8 to b, lower case).
ToolResultId sheetPartResultId(std::string_view text);

}  // namespace talvaris::sheet_parts
