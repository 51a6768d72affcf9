// The CAD comparison of a part's DXF and STEP documents through "project-documents": the request, and
// the check of the PDF report the function returns in Base64 (size, length, file identity, integrity,
// verdict) before anyone sees it.
//
//   talvaris::TransferFailure failure = [](std::string code) { return
//   std::make_exception_ptr(ProjectFailure(code)); }; talvaris::CadReport report = co_await
//   talvaris::compareCad(client, comparison, std::move(failure));
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/http/client.h"
#include "src/backend_adapters/document_transfer_channel.h"
#include "src/core/ids.h"

namespace kit {
class Json;
}

namespace talvaris {

// The largest CAD report (4 MiB).
inline constexpr std::int64_t kMaxCadReportBytes = 4194304;

enum class CadVerdict { match, different, blocked, uncertain };
// The wire value; cadVerdictOf refuses any other text with kit::ArgumentError.
std::string_view cadVerdictName(CadVerdict verdict);
CadVerdict cadVerdictOf(std::string_view name);

struct CadComparison {
  OrganizationId organizationId;
  ProjectId projectId;
  ProjectPartId partId;
  std::int64_t expectedRevision = 0;  // the part's revision
  DocumentVersionId dxfVersionId;
  DocumentVersionId stepVersionId;
  std::string layers{};  // "all" or "geometry"
};

struct CadReport {
  std::string pdf{};
  CadVerdict verdict = CadVerdict::uncertain;
};

kit::http::Headers cadComparisonHeaders(const CadComparison& comparison);
kit::Json cadComparisonBody(const CadComparison& comparison);
// The project code of the function's error body code ("parts.cad_unavailable" for any other).
std::string cadComparisonFailureCode(const std::optional<std::string>& bodyCode);
// The checked report of a reply: "Invalid part response", "Invalid CAD report delivery", "CAD report
// integrity failure" (kit::FormatError) or an unknown verdict (kit::ArgumentError).
CadReport readCadReport(const kit::Json& reply);

// "projects.invalid_input" without a call when the organization or project id is no UUID.
kit::Future<CadReport> compareCad(std::shared_ptr<kit::backend::Client> client, CadComparison comparison,
                                  TransferFailure failure);

}  // namespace talvaris
