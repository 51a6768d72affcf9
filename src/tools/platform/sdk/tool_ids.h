// The ids of a server capability run, typed as in src/core/ids.h: an operation, its durable result and one
// file (artifact) of the result. Each is checked where its text enters, exactly as sent (no trimming):
// operation and result ids are tool UUIDs, artifact ids artifact names.
//
//   const talvaris::ToolOperationId id = talvaris::toolOperationId(text);   // ToolArgumentError otherwise
//   port->download(resultId, talvaris::toolArtifactId("outline"));
#pragma once

#include <optional>
#include <string_view>

#include "src/core/ids.h"

namespace talvaris {

struct ToolOperationIdTag;

using ToolOperationId = TypedId<ToolOperationIdTag>;
// ToolResultId and ToolArtifactId live in src/core/ids.h (project parts name them too).

// ^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$ (request, operation, result ids).
bool isToolUuid(std::string_view text);
// ^[a-zA-Z0-9][a-zA-Z0-9._-]{0,127}$ (artifact ids and their file names).
bool isToolArtifactName(std::string_view text);

// ToolArgumentError "Expected a UUID." unless the text is a tool UUID.
ToolOperationId toolOperationId(std::string_view text);
ToolResultId toolResultId(std::string_view text);
// ToolArgumentError "Invalid artifact descriptor." unless the text is an artifact name.
ToolArtifactId toolArtifactId(std::string_view text);
// The same checks without throwing: none for a text that fails them (a listing's entry left out).
std::optional<ToolResultId> validToolResultId(std::string_view text);
std::optional<ToolArtifactId> validToolArtifactId(std::string_view text);

}  // namespace talvaris
