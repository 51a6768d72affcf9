// The run result's JSON and export forms.
#include "src/tools/platform/sdk/tool_run_result.h"

#include "kit/json/document.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/tool_manifest.h"

namespace talvaris {

// Builds the record of a successful run from the manifest's identity and schema versions, a run id
// and the payload. Both ways of making one go through this constructor, so a payload that cannot
// be made immutable throws before a result exists. The export file is the JSON form written out as
// bytes.
ToolRunResult::ToolRunResult(Fields fields) : fields_(std::move(fields)) {
  fields_.payload = immutableJsonObject(fields_.payload);
}

ToolRunResult ToolRunResult::fromManifest(const ToolManifest& manifest, std::string runId,
                                          kit::Json payload) {
  // The values are matched to Fields by position. Swapping the input and output schema would still
  // compile, so keep this order in step with the struct.
  return ToolRunResult(Fields{manifest.key(), manifest.productVersion(), manifest.inputSchemaId(),
                              manifest.inputSchemaVersion(), manifest.outputSchemaId(),
                              manifest.outputSchemaVersion(), std::move(runId), std::move(payload)});
}

kit::Json ToolRunResult::toJson() const {
  kit::JsonObjectBuilder out;
  out.set("toolKey", fields_.toolKey.value());
  out.set("productVersion", fields_.productVersion);
  // Must stay equal to contractVersion() in the header, which holds its own literal.
  out.set("contractVersion", 1);
  out.set("inputSchema", kit::Json{{"id", fields_.inputSchemaId}, {"version", fields_.inputSchemaVersion}});
  out.set("outputSchema",
          kit::Json{{"id", fields_.outputSchemaId}, {"version", fields_.outputSchemaVersion}});
  out.set("runId", fields_.runId);
  out.set("payload", fields_.payload);
  return out.build();
}

ToolExportFile ToolRunResult::toExportFile() const {
  // Invalid UTF-8 in a string is replaced, so it does not make the export fail.
  std::string text = kit::json::compactReplacingInvalidUtf8(toJson());
  text += '\n';
  return ToolExportFile(std::vector<std::uint8_t>(text.begin(), text.end()), "application/json",
                        fields_.toolKey.value() + "-" + fields_.runId + ".json");
}

// For example, key sample_tool, start 5000000 and generation 2 give "sample_tool-5000000-2". The
// generation separates runs of one controller that start in the same microsecond.
std::string toolRunId(const ToolKey& key, std::int64_t startMicros, std::int64_t generation) {
  return key.value() + "-" + std::to_string(startMicros) + "-" + std::to_string(generation);
}

}  // namespace talvaris
