// The project parts' ports. ProjectPartStore: a project's parts page by page, one command on a part, a
// part's checked history and the download of one file of its tool result. ProjectPartCadComparator
// (optional): the comparison of a DXF and a STEP version into a PDF report. ProjectPartResultSource
// (optional): the acting person's own tool results that can become parts, and the preview of one.
// Refusals throw projects::ProjectFailure, malformed replies kit::FormatError. Guarantees callers rely
// on: every part belongs to the asked organization and project (and part); pages hold at most 50 with the
// cursor the last id; a download's bytes are exactly the artifact's recorded length and SHA-256.
//
//   ProjectPartCommand create{.command = "create", .organizationId = org, .payload = fields, ...};
//   ProjectPart part = co_await store->command(std::move(create));
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/backend_adapters/cad_report.h"
#include "src/backend_adapters/part_result_file.h"
#include "src/modules/project_parts/model/project_part.h"
#include "src/modules/project_parts/model/project_part_candidate.h"
#include "src/organizations/scope_record.h"

namespace talvaris::project_parts {

// Commands: "create" (no part, expected revision 0), "update", "attach_output", "attach_cad",
// "approve_cad", "archive", "restore" (the part's id and revision).
struct ProjectPartCommand {
  std::string command{};
  std::int64_t expectedRevision = 0;
  OrganizationId organizationId;
  std::optional<ProjectPartId> partId{};
  kit::Json payload{};  // an object
  ProjectId projectId;
  std::string requestId{};
  friend bool operator==(const ProjectPartCommand&, const ProjectPartCommand&) = default;
};

// A downloaded file: its bytes, its name and type (one of the known part result files).
using ProjectPartFile = PartResultFile;
// Which file of which part revision: organization, project, part, revision, artifact.
using ProjectPartDownload = PartResultRequest;
// The comparison asked for (layers "all" or "geometry") and its PDF report with the verdict.
using ProjectCadComparison = CadComparison;
using ProjectCadReport = CadReport;

class ProjectPartStore {
 public:
  virtual ~ProjectPartStore() = default;
  // The page after the part `afterId` (the previous page's cursor).
  virtual kit::Future<ProjectPartPage> list(OrganizationId organizationId, ProjectId projectId,
                                            std::optional<ProjectPartId> afterId, bool includeArchived) = 0;
  // The part after the command.
  virtual kit::Future<ProjectPart> command(ProjectPartCommand command) = 0;
  // At most 100 versions in the backend's order, each checked.
  virtual kit::Future<std::vector<ProjectPartVersion>> history(OrganizationId organizationId,
                                                               ProjectId projectId, ProjectPartId partId) = 0;
  virtual kit::Future<ProjectPartFile> download(ProjectPartDownload download) = 0;
};

class ProjectPartCadComparator {
 public:
  virtual ~ProjectPartCadComparator() = default;
  // Refusals: "projects.revision_conflict", "parts.cad_stale", "projects.access_denied",
  // "projects.invalid_input", "parts.cad_unavailable"; a broken delivery: kit::FormatError.
  virtual kit::Future<ProjectCadReport> compareCad(ProjectCadComparison comparison) = 0;
};

class ProjectPartResultSource {
 public:
  virtual ~ProjectPartResultSource() = default;
  // Checks the scope before and after the call (StaleActiveOrganizationContextException); the next page
  // is asked for with the last item's id as `beforeId`.
  virtual kit::Future<ProjectPartCandidatePage> list(std::optional<ToolResultId> beforeId,
                                                     ProjectId projectId, ScopeRecord scope) = 0;
  virtual kit::Future<ProjectPartReusePreview> preview(ProjectId projectId, ToolResultId resultId,
                                                       ScopeRecord scope) = 0;
};

}  // namespace talvaris::project_parts
