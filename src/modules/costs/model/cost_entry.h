// The recorded costs as the backend sends them: CostTargetRef (what a cost is booked against), CostEntry
// (one cost as of one revision, with its strict reader), and the page and history values the cost port
// answers. All are immutable values.
//
//   talvaris::costs::CostEntry cost = talvaris::costs::CostEntry::fromJson(reply);   // "Invalid cost" ...
//   if (cost.isSourceOwned()) return;   // derived from approved work time: never edited here
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/money.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "src/modules/costs/model/cost_ids.h"
#include "src/modules/costs/model/cost_values.h"
#include "src/shared/values/amount_basis.h"

namespace talvaris::costs {

struct CostTargetRef {
  std::string namespaceName;  // "projects" for a project
  std::string subjectId;

  // `namespace` matching the namespace pattern and `subjectId` a uuid, else kit::FormatError "Invalid cost
  // target".
  static CostTargetRef fromJson(const kit::Json& value);
  // {"namespace", "subjectId"} in that order.
  kit::Json toJson() const;
  friend bool operator==(const CostTargetRef&, const CostTargetRef&) = default;
};

struct CostEntry {
  CostId costId;
  OrganizationId organizationId;
  std::string description;  // as sent, untrimmed
  std::int64_t revision = 1;
  kit::Money amount = kit::Money::ofMinor(1, kit::Currency::of("PLN"));  // 1..kCostMaxMinor minor units
  CostCategory category = CostCategory::material;
  AmountBasis amountBasis = AmountBasis::unspecified;
  kit::Date occurredOn{};
  std::optional<kit::DateTime> archivedAt;
  std::optional<CostTargetRef> targetRef;
  std::optional<kit::Json> targetSnapshot;  // the whole object, present exactly with targetRef
  std::optional<kit::Json> sourceRef;       // the whole object of a cost derived from work time

  bool isArchived() const { return archivedAt.has_value(); }
  bool isSourceOwned() const { return sourceRef.has_value(); }
  // The snapshot's label, none for a standalone cost.
  std::optional<std::string> targetLabel() const;

  // The strict reader; the first broken rule decides the message: "Invalid cost", "Invalid cost target",
  // "Invalid cost target snapshot", "Invalid cost category", "Unknown amount basis", "Invalid cost date",
  // "Invalid cost source" (kit::FormatError), or the date-time parser's own error for a bad timestamp.
  static CostEntry fromJson(const kit::Json& value);
};

struct CostsPageResult {
  std::vector<CostEntry> items;
  std::optional<CostId> nextCursor;  // the last entry's id; none: the last page
};

// What a cost command does: creates a cost, corrects it, archives or restores it.
enum class CostCommandKind { create, update, archive, restore };
// "create", "update", "archive", "restore": the command's wire name and its text key.
std::string_view costCommandName(CostCommandKind kind);

struct CostRevision {
  std::int64_t revision = 1;
  std::string command;  // "create", "update", "archive" or "restore"
  CostEntry snapshot;
};

struct CostsHistoryResult {
  std::vector<CostRevision> items;           // newest first
  std::optional<std::int64_t> nextRevision;  // the exclusive upper bound of the next, older page
};

}  // namespace talvaris::costs
