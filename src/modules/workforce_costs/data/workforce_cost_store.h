// WorkforceCostStore: the port of the workforce cost integration, four operations over a worker's rate and
// the cost status of one time entry. Each answer already passed the adapter's checks (the reply belongs to
// the organization, worker or time entry asked for, and its record is well formed), or the call fails with
// costs::CostsFailure ("costs.access_denied", "costs.revision_conflict", "costs.unconfirmed") or a
// kit::FormatError.
//
//   WorkforceCostRate rate = co_await store->rate(organizationId, workerId);
#pragma once

#include <cstdint>
#include <string>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/workforce/model/workforce_ids.h"
#include "src/modules/workforce_costs/model/workforce_cost_records.h"
#include "src/shared/values/amount_basis.h"

namespace talvaris::workforce_costs {

class WorkforceCostStore {
 public:
  virtual ~WorkforceCostStore() = default;
  virtual kit::Future<WorkforceCostStatus> status(OrganizationId organizationId,
                                                  workforce::WorkforceTimeEntryId timeEntryId) = 0;
  virtual kit::Future<WorkforceCostRate> rate(OrganizationId organizationId,
                                              workforce::WorkerId workerId) = 0;
  // `expectedRevision` is the revision the editor opened with (0 for a worker without a rate).
  virtual kit::Future<WorkforceCostRate> setRate(OrganizationId organizationId, workforce::WorkerId workerId,
                                                 std::int64_t expectedRevision, std::int64_t rateMinor,
                                                 std::string currency, AmountBasis basis, std::string reason,
                                                 std::string requestId) = 0;
  // `expectedRevision` is the time entry's revision; `rateRevision` the rate the confirmation showed.
  virtual kit::Future<WorkforceCostStatus> reconcile(OrganizationId organizationId,
                                                     workforce::WorkforceTimeEntryId timeEntryId,
                                                     std::int64_t expectedRevision, std::int64_t rateRevision,
                                                     std::string requestId) = 0;
};

}  // namespace talvaris::workforce_costs
