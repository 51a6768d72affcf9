// The sheet tool's checks of a run: the input envelope (validateSheetInput), the engine's or the
// delivery's output (validateSheetOutput), and the delivered files as export files (sheetExportFiles).
// The checks never throw: any fault is false.
//
//   if (!validateSheetInput(input)) return invalid("sheet.invalid_specification");
//   for (const ToolExportFile& file : sheetExportFiles(result.payload())) ...
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_files.h"

namespace talvaris::sheet_metal {

// The MIME type of a file a delivery may carry ("part.dxf" ... "geometry.json"); none for another name.
std::optional<std::string_view> sheetFileMime(std::string_view safeFileName);
// Whether `safeFileName` may be delivered for the specification (its export formats).
bool isSheetFileAllowed(std::string_view safeFileName, const kit::Json& specification);
// The export format names a specification may list.
bool isSheetExportFormat(std::string_view format);

// {request: envelope}: the operation, ids, revision and hash, the payload's keys, a deliver's export
// formats (versions 3 and 4: distinct known names with "dxf_2d") and an import's source and consent.
bool validateSheetInput(const kit::Json& input);
// The specification and its geometry document, and for a delivery every file against its descriptor, the
// file table and the specification.
bool validateSheetOutput(const kit::Json& output);

// One export file per artifact entry of the payload, in order: the descriptor's name and type, the
// decoded bytes. A ToolArgumentError on "safeFileName" for an unsafe name; a kit::FormatError for an entry
// that does not decode.
std::vector<ToolExportFile> sheetExportFiles(const kit::Json& payload);

}  // namespace talvaris::sheet_metal
