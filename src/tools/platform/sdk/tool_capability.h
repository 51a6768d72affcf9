// The values of a server capability run: the capability id, the request, the operation receipt, the durable
// result and what a delivery hands back (the result and its verified files).
//
//   talvaris::ToolCapabilityRequest request({.toolKey = key, .capabilityId = talvaris::ToolCapabilityId(
//       "drawing.reconstruct"), .productVersion = "1.0.0", ..., .input = input});
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_enums.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_ids.h"
#include "src/tools/platform/sdk/tool_key.h"

namespace talvaris {

// Two or more dot-separated parts, each starting with a letter, at most 128 characters.
class ToolCapabilityId {
 public:
  // Throws ToolArgumentError on "capabilityId" with the rejected text.
  explicit ToolCapabilityId(std::string value);
  const std::string& value() const { return value_; }
  friend bool operator==(const ToolCapabilityId&, const ToolCapabilityId&) = default;

 private:
  std::string value_;
};

class ToolCapabilityRequest {
 public:
  struct Fields {
    ToolKey toolKey;
    ToolCapabilityId capabilityId;
    std::string productVersion{};
    std::string inputSchemaId{};
    std::int64_t inputSchemaVersion = 0;
    std::string requestId{};
    std::string inputHash{};
    std::int64_t expectedDraftRevision = 0;
    kit::Json input{};
  };

  // Checks the input copy (kit::FormatError), the request id ("Expected a UUID."), the input hash
  // ("Invalid SHA-256."), the version ("Invalid release version.") and then schema and revision together
  // ("Invalid schema or draft revision."), each a ToolArgumentError.
  explicit ToolCapabilityRequest(Fields fields);

  const ToolKey& toolKey() const { return fields_.toolKey; }
  const ToolCapabilityId& capabilityId() const { return fields_.capabilityId; }
  const std::string& productVersion() const { return fields_.productVersion; }
  const std::string& inputSchemaId() const { return fields_.inputSchemaId; }
  std::int64_t inputSchemaVersion() const { return fields_.inputSchemaVersion; }
  const std::string& requestId() const { return fields_.requestId; }
  const std::string& inputHash() const { return fields_.inputHash; }
  std::int64_t expectedDraftRevision() const { return fields_.expectedDraftRevision; }
  const kit::Json& input() const { return fields_.input; }

  // toolKey, capabilityId, productVersion, inputSchema {id, version}, requestId, inputHash,
  // expectedDraftRevision, input.
  kit::Json toJson() const;

 private:
  Fields fields_;
};

class ToolOperationReceipt {
 public:
  struct Fields {
    ToolOperationId operationId;
    std::optional<ToolResultId> resultId{};
    std::int64_t revision = 0;
    ToolOperationStatus status = ToolOperationStatus::reserved;
    std::vector<ToolArtifactDescriptor> artifacts{};
    kit::Json provenance = kit::Json::object();
  };

  // Throws kit::FormatError for a provenance that is no JSON value, ToolArgumentError "Expected a UUID.",
  // "Delivered requires a durable result and artifact manifest." or "Duplicate artifact ID.".
  explicit ToolOperationReceipt(Fields fields);

  const ToolOperationId& operationId() const { return fields_.operationId; }
  const std::optional<ToolResultId>& resultId() const { return fields_.resultId; }
  std::int64_t revision() const { return fields_.revision; }
  ToolOperationStatus status() const { return fields_.status; }
  bool isPending() const;
  const std::vector<ToolArtifactDescriptor>& artifacts() const { return fields_.artifacts; }

 private:
  Fields fields_;
};

class ToolCapabilityResult {
 public:
  struct Fields {
    bool isDurable = true;
    ToolResultId resultId;
    ToolOperationId operationId;
    std::vector<ToolArtifactDescriptor> artifacts{};
    kit::Json provenance = kit::Json::object();
  };

  // Throws kit::FormatError, ToolArgumentError "Expected a UUID." or "Invalid durable manifest." (no
  // artifacts, or two with one id).
  explicit ToolCapabilityResult(Fields fields);

  bool isDurable() const { return fields_.isDurable; }
  const ToolResultId& resultId() const { return fields_.resultId; }
  const ToolOperationId& operationId() const { return fields_.operationId; }
  const std::vector<ToolArtifactDescriptor>& artifacts() const { return fields_.artifacts; }
  const kit::Json& provenance() const { return fields_.provenance; }

 private:
  Fields fields_;
};

struct ToolCapabilityDelivery {
  ToolCapabilityResult result;
  // Artifact id to its verified file, in the result's artifact order.
  std::vector<std::pair<ToolArtifactId, ToolExportFile>> files;

  const ToolExportFile* file(const ToolArtifactId& artifactId) const;
};

}  // namespace talvaris
