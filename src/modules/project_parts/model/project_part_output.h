// The snapshot of a tool result that a project part carries as its output (and a result preview shows):
// version 1 (a tool specification with its two hashes) or version 2 (the identity of the geometry
// document it was made from, and the tool's source data), with a manifest of 1 to 16 files whose sizes add
// up to `retainedBytes`. The files stay on the backend; a part downloads them one by one.
//
//   kit::Json snapshot = talvaris::project_parts::parseProjectPartOutput(reply["output"]);
//   for (const ProjectPartOutputFile& file : outputFiles(snapshot)) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/core/ids.h"

namespace talvaris::project_parts {

inline constexpr std::size_t kOutputFileLimit = 16;
inline constexpr std::int64_t kOutputFileByteLimit = 33554432;  // 32 MiB
inline constexpr std::size_t kOutputFileNameLimit = 160;        // UTF-16 units
inline constexpr std::size_t kProductVersionLimit = 128;

// ^[a-z][a-z0-9_.-]{0,63}$: a tool key ("sheet_metal").
bool isPartToolKey(std::string_view text);
// ^[0-9]+\.[0-9]+\.[0-9]+(?:[-+][A-Za-z0-9.-]+)?$ and at most 128 characters ("2.4.1-rc.1").
bool isPartProductVersion(std::string_view text);
// 64 lower-case hexadecimal digits.
bool isPartHash(std::string_view text);
// ^[A-Za-z0-9_-]{1,128}$.
bool isPartArtifactId(std::string_view text);
// 1 to 160 UTF-16 units, no "..", no "/" or "\" and no control character (U+0000..U+001F, U+007F).
bool isPartSafeFileName(std::string_view text);
// type "/" subtype, each [A-Za-z0-9][A-Za-z0-9!#$&^_.+-]{0,126}.
bool isPartMimeType(std::string_view text);

// A copy of an object (keys are texts in kit::Json); anything else: kit::FormatError "Invalid project
// result object".
kit::Json partObject(const kit::Json& value);

// The canonical snapshot (an immutable copy keeping unknown keys), or kit::FormatError: "Invalid project
// result snapshot", "Invalid legacy project result", "Invalid project result model", "Invalid project
// result source data", "Invalid project result object", "Invalid project result file", "Invalid result
// size", the first broken rule deciding.
kit::Json parseProjectPartOutput(const kit::Json& value);

// One entry of a checked snapshot's manifest.
struct ProjectPartOutputFile {
  ToolArtifactId artifactId;
  std::string safeFileName;
  std::string mimeType;
  std::string sha256;
  std::int64_t byteLength = 0;
};
// The files of a snapshot read by parseProjectPartOutput, in manifest order.
std::vector<ProjectPartOutputFile> outputFiles(const kit::Json& snapshot);

}  // namespace talvaris::project_parts
