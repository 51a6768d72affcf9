// The two ports of the costs module: CostsSummaryStore (the backend's sums) and CostsStore (pages of
// costs, a cost's history and the one command). Each answer already passed the adapter's checks (the
// reply belongs to the organization, target and cost asked for; pages hold at most 50 items) or the call
// fails with CostsFailure or a kit::FormatError.
//
//   CostsPageResult page = co_await store->list(organizationId, target, false, std::nullopt);
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/modules/costs/model/cost_entry.h"
#include "src/modules/costs/model/costs_summary.h"

namespace talvaris::costs {

class CostsSummaryStore {
 public:
  virtual ~CostsSummaryStore() = default;
  // The organization's recorded active costs, or those of one target.
  virtual kit::Future<CostsSummary> summary(OrganizationId organizationId,
                                            std::optional<CostTargetRef> target) = 0;
};

class CostsStore {
 public:
  virtual ~CostsStore() = default;
  // One page of 50 after the cursor (the last cost id of the previous page).
  virtual kit::Future<CostsPageResult> list(OrganizationId organizationId,
                                            std::optional<CostTargetRef> target, bool includeArchived,
                                            std::optional<CostId> afterId) = 0;
  // One page of 50 revisions below `beforeRevision` (none: the newest).
  virtual kit::Future<CostsHistoryResult> history(OrganizationId organizationId, CostId costId,
                                                  std::optional<std::int64_t> beforeRevision) = 0;
  // Create (no cost id, expected revision 0), update, archive or restore; the cost after it.
  virtual kit::Future<CostEntry> command(OrganizationId organizationId, std::optional<CostId> costId,
                                         std::int64_t expectedRevision, CostCommandKind command,
                                         kit::Json payload, std::string requestId) = 0;
};

}  // namespace talvaris::costs
