// ProjectPart: a manufactured item listed on a project (name, quantity, optionally material, sheet
// thickness and notes), optionally bound to one finished tool result whose snapshot it carries as its
// output, and carrying its CAD hand-off review. It holds the canonical copy of its JSON object, which is
// immutable (kit::Json): every getter reads it, and `output` hands out a value the caller may rebuild
// without touching the part. Also the values around it: a page of parts, a stored version of a part (its
// history), and what a tool that designs a part hands back.
//
//   ProjectPart part = ProjectPart::fromJson(reply);   // kit::FormatError "Invalid project part", ...
//   if (std::optional<kit::Json> output = part.output()) for (auto& file : outputFiles(*output)) ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/project_parts/model/project_part_cad.h"

namespace talvaris::project_parts {

inline constexpr std::size_t kPartNameLimit = 160;  // UTF-16 units, counted untrimmed
inline constexpr std::int64_t kPartQuantityLimit = 1000000;

class ProjectPart {
 public:
  // In this order, the first broken rule deciding: "Invalid project part" (schema, ids, revision, name,
  // quantity, material, thickness, output and reference together), "Invalid project part timestamp",
  // the snapshot's messages (parseProjectPartOutput), "Invalid project output reference", the review's
  // errors, "Invalid CAD permission". Keys it does not know are kept.
  static ProjectPart fromJson(const kit::Json& value);

  const kit::Json& json() const { return json_; }
  // The ids the reader checked (UUIDs), typed on each call.
  ProjectPartId partId() const;
  OrganizationId organizationId() const;
  ProjectId projectId() const;
  std::int64_t revision() const;
  std::string name() const;
  std::int64_t quantity() const;
  std::optional<std::string> material() const;
  std::optional<double> thickness() const;  // millimetres
  std::optional<std::string> notes() const;
  bool isArchived() const;
  // The snapshot (a copy), or none for a part made by hand.
  std::optional<kit::Json> output() const;
  // Read anew from the JSON on every call.
  std::optional<ProjectPartCadReview> cadReview() const;
  bool canApproveCad() const;

  friend bool operator==(const ProjectPart& a, const ProjectPart& b) { return a.json_ == b.json_; }

 private:
  explicit ProjectPart(kit::Json json) : json_(std::move(json)) {}
  kit::Json json_;
};

struct ProjectPartPage {
  std::vector<ProjectPart> items;
  std::optional<ProjectPartId> nextCursor;  // the last part's id
};

// One stored version of a part, checked before anyone reads it: its revision (at least 1), when it was
// stored (as the backend wrote it), and the part's name, quantity and CAD review at that revision.
struct ProjectPartVersion {
  std::int64_t revision = 1;
  std::string createdAt;
  std::string name;
  std::int64_t quantity = 1;
  std::optional<ProjectPartCadReview> cadReview;
  // "Invalid part history version" for a broken revision, time, name or quantity; the review's errors.
  static ProjectPartVersion fromJson(const kit::Json& value);
};

// What a tool that designs a part hands back; saved as "create" (new part) or "update".
struct ProjectPartCreation {
  std::string name;
  std::int64_t quantity = 1;
  std::optional<std::string> material;
  std::optional<double> thickness;
  kit::Json outputReference;  // {"kind": "tool_result", "resultId": ...}
  // The command payload {name, quantity, material, thickness, outputReference}.
  kit::Json payload() const;
};

// {"kind": "tool_result", "resultId": id}.
kit::Json toolResultReference(const ToolResultId& resultId);

}  // namespace talvaris::project_parts
