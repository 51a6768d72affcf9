// The workforce cost store and the work-target search from any input (reply statuses, then replies between
// NUL bytes): a time entry's cost status, a worker's rate, a rate change, a reconciliation and a target
// search page each settle with a value or a failure the stores document.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/workforce_costs/data/supabase_workforce_cost_store.h"
#include "src/modules/workforce_targets/data/workforce_target_search.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;

constexpr const char* kWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 6);
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const auto worker = talvaris::workforce::WorkerId::require(kWorker);
  const auto entry = talvaris::workforce::WorkforceTimeEntryId::require("t-1");
  using Failure = talvaris::costs::CostsFailure;
  talvaris::workforce_costs::SupabaseWorkforceCostStore costs(backend.client());
  requireStoreOutcome<Failure>(backend, costs.status(organization, entry));
  requireStoreOutcome<Failure>(backend, costs.rate(organization, worker));
  requireStoreOutcome<Failure>(backend, costs.setRate(organization, worker, 1, 4500, "PLN",
                                                      talvaris::AmountBasis::net, "raise", "req-1"));
  requireStoreOutcome<Failure>(backend, costs.reconcile(organization, entry, 2, 1, "req-2"));
  talvaris::workforce_targets::SupabaseWorkforceTargetSearch targets(backend.client());
  requireStoreOutcome(backend, targets.search(organization, "projects", "kr", std::nullopt));
  requireStoreOutcome(backend, targets.search(organization, "work_orders", "", std::string("w-9")));
  return 0;
}
