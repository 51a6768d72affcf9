// ToolRunResult: the result of a successful run, its JSON form and its default export file
// (toolKey-runId.json, the standard JSON of toJson and a line feed).
//
//   auto result = talvaris::ToolRunResult::fromManifest(manifest, runId, payload);
//   talvaris::ToolExportFile file = result.toExportFile();
#pragma once

#include <cstdint>
#include <string>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_key.h"

namespace talvaris {

class ToolManifest;

class ToolRunResult {
 public:
  struct Fields {
    ToolKey toolKey;
    std::string productVersion{};
    std::string inputSchemaId{};
    std::int64_t inputSchemaVersion = 1;
    std::string outputSchemaId{};
    std::int64_t outputSchemaVersion = 1;
    std::string runId{};
    kit::Json payload{};
  };

  // The payload passes through immutableJsonObject (kit::FormatError when it cannot).
  explicit ToolRunResult(Fields fields);
  static ToolRunResult fromManifest(const ToolManifest& manifest, std::string runId, kit::Json payload);

  const ToolKey& toolKey() const { return fields_.toolKey; }
  const std::string& productVersion() const { return fields_.productVersion; }
  int contractVersion() const { return 1; }
  const std::string& inputSchemaId() const { return fields_.inputSchemaId; }
  std::int64_t inputSchemaVersion() const { return fields_.inputSchemaVersion; }
  const std::string& outputSchemaId() const { return fields_.outputSchemaId; }
  std::int64_t outputSchemaVersion() const { return fields_.outputSchemaVersion; }
  const std::string& runId() const { return fields_.runId; }
  const kit::Json& payload() const { return fields_.payload; }

  kit::Json toJson() const;
  ToolExportFile toExportFile() const;

 private:
  Fields fields_;
};

// The run id: tool key, "-", start time in microseconds since the epoch, "-", run generation.
std::string toolRunId(const ToolKey& key, std::int64_t startMicros, std::int64_t generation);

}  // namespace talvaris
