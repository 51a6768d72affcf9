// Files that cross the tool contract: ToolExportFile (a file handed to the host for saving) and
// ToolArtifactDescriptor (one file a server operation produced).
//
//   talvaris::ToolExportFile file(bytes, "application/dxf", "drawing.dxf");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_ids.h"

namespace talvaris {

class ToolExportFile {
 public:
  // Throws ToolArgumentError on "safeFileName" unless it matches ^[a-zA-Z0-9._-]+$ and is a safe
  // file name (kit::isSafeFileName: not "." or "..", no leading dot or dash, no device name).
  ToolExportFile(std::vector<std::uint8_t> bytes, std::string mimeType, std::string safeFileName);

  const std::string& safeFileName() const { return safeFileName_; }
  const std::string& mimeType() const { return mimeType_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::string mimeType_;
  std::string safeFileName_;
};

class ToolArtifactDescriptor {
 public:
  struct Fields {
    ToolArtifactId artifactId;
    std::string safeFileName{};
    std::string mimeType{};
    std::string sha256{};
    std::int64_t byteLength = 0;
  };

  // Throws ToolArgumentError "Invalid SHA-256." or "Invalid artifact descriptor.".
  explicit ToolArtifactDescriptor(Fields fields);

  const ToolArtifactId& artifactId() const { return fields_.artifactId; }
  const std::string& safeFileName() const { return fields_.safeFileName; }
  const std::string& mimeType() const { return fields_.mimeType; }
  const std::string& sha256() const { return fields_.sha256; }
  std::int64_t byteLength() const { return fields_.byteLength; }

  kit::Json toJson() const;

 private:
  Fields fields_;
};

// The descriptor of its JSON form: "artifactId", "safeFileName", "mimeType", "sha256" (texts) and
// "byteLength" (an integer), all required. kit::FormatError for a missing or mistyped member,
// ToolArgumentError for the descriptor's own rules.
ToolArtifactDescriptor toolArtifactDescriptorOf(const kit::Json& value);

// The files of a run output's artifact entries ({"descriptor": {safeFileName, mimeType, ...},
// "bytesBase64"}), in list order, the bytes decoded; none when `artifacts` is no list. kit::FormatError for
// an entry without its name, type or Base64, ToolArgumentError for an unsafe file name.
std::vector<ToolExportFile> toolExportFilesOf(const kit::Json& artifacts);

}  // namespace talvaris
