// The download of a stored tool-result file of a project part through "project-part-results": the
// request body, and the check of the delivered file (the artifact asked for, its length and SHA-256, a
// name of the known files with the type that belongs to it).
//
//   talvaris::TransferFailure failure = [](std::string code) { return
//   std::make_exception_ptr(ProjectFailure(code)); }; talvaris::PartResultFile file = co_await
//   talvaris::downloadPartResult(client, request, std::move(failure));
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "src/backend_adapters/document_transfer_channel.h"
#include "src/core/ids.h"

namespace kit {
class Json;
}

namespace talvaris {

struct PartResultRequest {
  OrganizationId organizationId;
  ProjectId projectId;
  ProjectPartId partId;
  std::int64_t revision = 0;  // the part's revision
  ToolArtifactId artifactId;  // a file of the part's output manifest
};

struct PartResultFile {
  std::string bytes{};
  std::string mimeType{};
  std::string safeFileName{};
};

// The files a part result may be: each safe file name with the one MIME type that comes with it.
const std::vector<std::pair<std::string_view, std::string_view>>& partResultFileTypes();

kit::Json partResultBody(const PartResultRequest& request);
// The project code of the function's error status (the body is not read).
std::string partResultFailureCode(int status);
// The checked file of a reply: "Invalid part response" for a reply, descriptor or Base64 text of the
// wrong kind, "Invalid part artifact" for a file that is not the one asked for (kit::FormatError).
PartResultFile readPartResult(const kit::Json& reply, const ToolArtifactId& artifactId);

kit::Future<PartResultFile> downloadPartResult(std::shared_ptr<kit::backend::Client> client,
                                               PartResultRequest request, TransferFailure failure);

}  // namespace talvaris
