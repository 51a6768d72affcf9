// SupabaseWorkforceCostStore: WorkforceCostStore over the backend's four RPCs
// (get_my_workforce_time_cost_status, get_my_workforce_cost_rate, set_my_workforce_cost_rate,
// reconcile_my_workforce_time_cost). A reply must be an object ("Invalid workforce costing response") of
// schema 1 for the organization and the worker or time entry sent ("Invalid workforce costing scope");
// then its record is read strictly. A refusal becomes costs::CostsFailure by workforceCostRefusalCodes
// (42501 and PGRST301 denied, 40001 conflict, anything else unconfirmed); other errors pass unchanged.
// The adapter keeps no state between calls.
//
//   auto store = std::make_shared<talvaris::workforce_costs::SupabaseWorkforceCostStore>(client);
#pragma once

#include <memory>

#include "kit/json/json.h"
#include "src/modules/workforce_costs/data/workforce_cost_store.h"

namespace kit::backend {
class Client;
}

namespace talvaris {
class RefusalCodeTable;
}

namespace talvaris::workforce_costs {

const RefusalCodeTable& workforceCostRefusalCodes();

class SupabaseWorkforceCostStore final : public WorkforceCostStore {
 public:
  explicit SupabaseWorkforceCostStore(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<WorkforceCostStatus> status(OrganizationId organizationId,
                                          workforce::WorkforceTimeEntryId timeEntryId) override;
  kit::Future<WorkforceCostRate> rate(OrganizationId organizationId, workforce::WorkerId workerId) override;
  kit::Future<WorkforceCostRate> setRate(OrganizationId organizationId, workforce::WorkerId workerId,
                                         std::int64_t expectedRevision, std::int64_t rateMinor,
                                         std::string currency, AmountBasis basis, std::string reason,
                                         std::string requestId) override;
  kit::Future<WorkforceCostStatus> reconcile(OrganizationId organizationId,
                                             workforce::WorkforceTimeEntryId timeEntryId,
                                             std::int64_t expectedRevision, std::int64_t rateRevision,
                                             std::string requestId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::workforce_costs
