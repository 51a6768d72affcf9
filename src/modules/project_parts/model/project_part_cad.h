// The CAD hand-off review the backend keeps on a project part: which versions of a DXF drawing, a STEP
// model and the PDF report comparing them are pinned to the part, the comparison's verdict, the layers
// compared, and whether the hand-off is ready, blocked, approved or stale, with who approved it when.
// Read strictly; an unknown state, verdict or layer name is a kit::ArgumentError, every other broken
// rule a kit::FormatError (diagnostics only; screens show their own texts).
//
//   std::optional<ProjectPartCadReview> review = part.cadReview();
//   if (review && review->state == ProjectCadReviewState::ready) ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/cad_report.h"

namespace talvaris::project_parts {

// In this order; the wire value is the name.
enum class ProjectCadReviewState { ready, blocked, approved, stale, unavailable };
std::string_view cadReviewStateName(ProjectCadReviewState state);
ProjectCadReviewState cadReviewStateOf(std::string_view name);

// The comparison's verdict: match, different, blocked, uncertain (the transfer layer's type).
using ProjectCadVerdict = CadVerdict;

// all: every layer; geometry: only the DXF layer GEOMETRY (a desktop CAD export).
enum class ProjectCadLayers { all, geometry };
std::string_view cadLayersName(ProjectCadLayers layers);
ProjectCadLayers cadLayersOf(std::string_view name);

struct ProjectCadDocumentRef {
  DocumentVersionId versionId;
  std::string safeFileName;
  std::int64_t version = 1;  // 1 ..= 2^53 - 1
  // A map ("Invalid document object"), its version id ("Invalid document identity"), the number
  // ("Invalid document integer"); a file name that is no text: kit::ArgumentError.
  static ProjectCadDocumentRef fromJson(const kit::Json& value);
  friend bool operator==(const ProjectCadDocumentRef&, const ProjectCadDocumentRef&) = default;
};

struct ProjectPartCadReview {
  ProjectCadReviewState state = ProjectCadReviewState::unavailable;
  // The rest is none only for an unavailable review.
  std::optional<ProjectCadVerdict> verdict;
  std::optional<ProjectCadLayers> layers;
  std::optional<ProjectCadDocumentRef> dxf;
  std::optional<ProjectCadDocumentRef> step;
  std::optional<ProjectCadDocumentRef> report;
  std::optional<kit::DateTime> approvedAt;
  std::optional<std::string> approvedByName;

  // The approval pair (approvedAt, approvedBy) both or neither, "approved" with its time, "approved" and
  // "ready" only with the verdict match: else "Invalid CAD approval". The approver's profile id is
  // checked and not kept.
  static ProjectPartCadReview fromJson(const kit::Json& value);
};

}  // namespace talvaris::project_parts
