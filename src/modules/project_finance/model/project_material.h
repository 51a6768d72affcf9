// A project's materials: one material line with its running totals (ProjectMaterial), one recorded
// delivery or consumption (ProjectMaterialEvent), and the pages of materials, events and revisions. The
// backend computes every total; the readers only check that they add up and refuse the whole reply at
// the first broken rule. Each record keeps the object it was read from (kit::Json is immutable).
//
//   ProjectMaterial m = ProjectMaterial::fromJson(row);        // kit::FormatError on any broken rule
//   if (!m.shortage.isZero() && m.sourceKind == "purchase") ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/project_finance/model/material_quantity.h"
#include "src/modules/project_finance/model/project_finance_ids.h"

namespace talvaris::project_finance {

inline constexpr std::int64_t kMaxMaterialRevision = 9'007'199'254'740'991;  // 2^53 - 1
inline constexpr std::size_t kMaterialPageLimit = 50;

// "piece", "m", "m2", "kg" and "purchase", "own_stock", "customer", in the order offered.
inline constexpr std::string_view kMaterialUnits[] = {"piece", "m", "m2", "kg"};
inline constexpr std::string_view kMaterialSources[] = {"purchase", "own_stock", "customer"};
// The seven commands a material revision can come from.
bool isMaterialHistoryCommand(std::string_view command);

// A copy of a JSON object, else kit::FormatError "Invalid material object".
kit::Json materialObject(const kit::Json& value);

struct ProjectMaterial {
  kit::Json json;  // the object as read
  ProjectMaterialId materialId;
  OrganizationId organizationId;
  ProjectId projectId;
  std::int64_t revision = 1;
  std::string name;
  std::optional<std::string> specification;
  std::optional<std::string> notes;
  std::string unitKey;
  std::string sourceKind;
  MaterialQuantity required;
  MaterialQuantity delivered;
  MaterialQuantity consumed;
  MaterialQuantity available;
  MaterialQuantity shortage;
  MaterialQuantity overrun;
  std::optional<kit::Date> needOn;
  std::optional<kit::DateTime> archivedAt;

  bool isArchived() const { return archivedAt.has_value(); }
  bool isPiece() const { return unitKey == "piece"; }
  // Messages in the order checked: "Invalid material object", "Invalid material schema", "Invalid
  // material identity", "Invalid material revision", "Invalid material text", "Invalid material unit or
  // source", the quantity readers', "Invalid material summary", "Invalid project date", "Invalid material
  // timestamp".
  static ProjectMaterial fromJson(const kit::Json& value);
};

struct ProjectMaterialEvent {
  kit::Json json;
  std::string kind;  // "delivery" or "consumption"
  ProjectMaterialEventId eventId;
  ProjectMaterialId materialId;
  OrganizationId organizationId;
  ProjectId projectId;
  std::int64_t revision = 1;  // 1 as recorded; each correction adds 1
  MaterialQuantity quantity;
  std::optional<std::string> correctionReason;  // from revision 2 on
  std::optional<std::string> notes;
  kit::Date happenedOn;

  static ProjectMaterialEvent fromJson(const kit::Json& value);
  // Same material, organization and project, and a whole quantity for a piece material; else
  // kit::FormatError "Invalid material event parent".
  void requireParent(const ProjectMaterial& material) const;
};

struct ProjectMaterialEventResult {
  ProjectMaterial material;
  ProjectMaterialEvent event;
};

// At most 50 distinct items; a cursor is the last item's id. kit::FormatError "Invalid material page".
struct ProjectMaterialPage {
  ProjectMaterialPage(std::vector<ProjectMaterial> items, std::optional<ProjectMaterialId> nextCursor);
  std::vector<ProjectMaterial> items;
  std::optional<ProjectMaterialId> nextCursor;
};

struct ProjectMaterialEventPage {
  ProjectMaterialEventPage(std::vector<ProjectMaterialEvent> items,
                           std::optional<ProjectMaterialEventId> nextCursor);
  std::vector<ProjectMaterialEvent> items;
  std::optional<ProjectMaterialEventId> nextCursor;
};

struct ProjectMaterialHistoryEntry {
  kit::Json json;
  std::int64_t revision = 1;
  std::string command;
  ProjectMaterial snapshot;
  std::optional<ProjectMaterialEvent> event;
  kit::DateTime createdAt;
};

// Revisions newest first. "Material history too large", "Invalid material revision", "Invalid material
// object", "Invalid material timestamp", "Invalid material history", "Invalid history cursor".
struct ProjectMaterialHistoryPage {
  ProjectMaterialHistoryPage(std::optional<std::int64_t> nextRevision, const std::vector<kit::Json>& entries);
  std::vector<ProjectMaterialHistoryEntry> entries;
  std::optional<std::int64_t> nextRevision;
};

}  // namespace talvaris::project_finance
