// The workforce stores' replies from any input (reply statuses, then replies between NUL bytes): a workers
// page, a worker, a worker command, the own and another role card, pages of assignments and time entries, a
// time entry's history and both commands each settle with a value or a failure the stores document.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/workforce/data/supabase_workforce_operations_store.h"
#include "src/modules/workforce/data/supabase_workforce_repository.h"
#include "src/modules/workforce/model/workforce_failure.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;
namespace workforce = talvaris::workforce;

constexpr const char* kWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 10);
  workforce::SupabaseWorkforceRepository workers(backend.client());
  workforce::SupabaseWorkforceOperationsStore operations(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const talvaris::workforce::WorkerId worker = talvaris::workforce::WorkerId::require(kWorker);
  using Failure = workforce::WorkforceFailure;
  requireStoreOutcome<Failure>(backend, workers.list(std::nullopt, true, organization));
  requireStoreOutcome<Failure>(backend, workers.get(organization, worker));
  requireStoreOutcome<Failure>(backend, workers.command("update", 2, organization,
                                                        kit::Json{{"displayName", "Jan"}}, "req-1", worker));
  requireStoreOutcome<Failure>(backend, operations.self(organization));
  requireStoreOutcome<Failure>(backend, operations.roleCard(organization, worker));
  requireStoreOutcome<Failure>(backend, operations.assignments(workforce::WorkforceOperationsQuery{
                                            .organizationId = organization, .workerId = worker}));
  requireStoreOutcome<Failure>(
      backend, operations.timeEntries(workforce::WorkforceOperationsQuery{.organizationId = organization,
                                                                          .status = std::string("pending")}));
  requireStoreOutcome<Failure>(
      backend,
      operations.timeHistory(organization, talvaris::workforce::WorkforceTimeEntryId::require("t-1")));
  requireStoreOutcome<Failure>(
      backend,
      operations.assignmentCommand(std::nullopt, "create", 0, organization,
                                   kit::Json{{"workerId", kWorker}, {"workDate", "2026-12-18"}}, "req-2"));
  requireStoreOutcome<Failure>(
      backend, operations.timeCommand("approve", 1, organization, kit::Json{{"minutes", 60}}, "req-3",
                                      talvaris::workforce::WorkforceTimeEntryId::require("t-1")));
  return 0;
}
