// ToolManifest: the static description of a tool (identity, versions, schemas, byte limits, services),
// validated on construction, and its distribution form that the release check compares.
//
//   talvaris::ToolManifest manifest({.key = talvaris::ToolKey("reference_text_statistics"),
//       .productVersion = "1.0.0", .nameKey = "reference.name", .descriptionKey = "reference.description",
//       .accessModes = {talvaris::ToolAccessMode::anonymous}, .inputSchemaId =
//       "reference_text_statistics.input", .inputSchemaVersion = 1, .outputSchemaId =
//       "reference_text_statistics.output", .outputSchemaVersion = 1, .maxInputBytes = 65536, .maxOutputBytes
//       = 65536});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_enums.h"
#include "src/tools/platform/sdk/tool_key.h"

namespace talvaris {

// ^\d+\.\d+\.\d+$
bool isToolReleaseVersion(const std::string& text);

class ToolManifest {
 public:
  struct Fields {
    ToolKey key;
    std::string productVersion{};
    std::string nameKey{};
    std::string descriptionKey{};
    std::vector<ToolAccessMode> accessModes{};
    std::string inputSchemaId{};
    std::int64_t inputSchemaVersion = 0;
    std::string outputSchemaId{};
    std::int64_t outputSchemaVersion = 0;
    std::int64_t maxInputBytes = 0;
    std::int64_t maxOutputBytes = 0;
    std::vector<std::string> requiredServiceKeys{};
    std::vector<std::string> optionalIntegrationKeys{};
  };

  static constexpr int contractVersion = 1;

  // Duplicates in the three sets are dropped, insertion order kept. Throws ToolArgumentError.
  explicit ToolManifest(Fields fields);

  const ToolKey& key() const { return fields_.key; }
  const std::string& productVersion() const { return fields_.productVersion; }
  const std::string& nameKey() const { return fields_.nameKey; }
  const std::string& descriptionKey() const { return fields_.descriptionKey; }
  const std::vector<ToolAccessMode>& accessModes() const { return fields_.accessModes; }
  bool allows(ToolAccessMode mode) const;
  const std::string& inputSchemaId() const { return fields_.inputSchemaId; }
  std::int64_t inputSchemaVersion() const { return fields_.inputSchemaVersion; }
  const std::string& outputSchemaId() const { return fields_.outputSchemaId; }
  std::int64_t outputSchemaVersion() const { return fields_.outputSchemaVersion; }
  std::int64_t maxInputBytes() const { return fields_.maxInputBytes; }
  std::int64_t maxOutputBytes() const { return fields_.maxOutputBytes; }
  const std::vector<std::string>& requiredServiceKeys() const { return fields_.requiredServiceKeys; }
  const std::vector<std::string>& optionalIntegrationKeys() const { return fields_.optionalIntegrationKeys; }

  // The twelve distribution keys in their fixed order; the three lists sorted by code units.
  kit::Json toDistributionJson() const;

  friend bool operator==(const ToolManifest& a, const ToolManifest& b);

 private:
  Fields fields_;
};

}  // namespace talvaris
