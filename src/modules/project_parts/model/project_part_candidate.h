// The person's own finished tool results that can become, or be attached to, a project part: one
// candidate, a page of them (at most 50, distinct, the cursor the last one's id), and the preview of
// reusing one (its snapshot, the fields it suggests, and whether attaching first gives the organization
// its own copy). Each reader refuses the whole value with a kit::FormatError naming the rule.
//
//   ProjectPartCandidate c = ProjectPartCandidate::fromJson(item);   // "Invalid project result candidate"
//   ProjectPartReusePreview p = ProjectPartReusePreview::fromJson(reply);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::project_parts {

inline constexpr std::size_t kCandidatePageLimit = 50;

struct ProjectPartCandidate {
  ToolResultId resultId;
  std::string sourceKey;
  std::string productVersion;
  std::string origin;  // "personal_result"
  kit::DateTime createdAt;
  // All five keys as texts, a UUID, a tool key, a product version, the personal origin and a time that
  // parses; else "Invalid project result candidate".
  static ProjectPartCandidate fromJson(const kit::Json& value);
};

struct ProjectPartCandidatePage {
  std::vector<ProjectPartCandidate> items;
  std::optional<ToolResultId> nextCursor;  // the last result's id
  // At most 50 distinct results; a cursor only after at least one and equal to the last one's id; else
  // "Invalid project result page".
  static ProjectPartCandidatePage of(std::vector<ProjectPartCandidate> items,
                                     std::optional<ToolResultId> nextCursor);
};

struct ProjectPartReusePreview {
  kit::Json snapshot;                        // read by parseProjectPartOutput
  std::optional<kit::Json> suggestedFields;  // name, quantity, material, thickness (each may be missing)
  bool shareRequired = false;
  bool executionRequired = false;  // always false
  // "Invalid project result preview", "Invalid project result object", the snapshot's messages, "Invalid
  // project result suggestions" (a key other than the four, or a value outside its rule).
  static ProjectPartReusePreview fromJson(const kit::Json& value);
};

}  // namespace talvaris::project_parts
