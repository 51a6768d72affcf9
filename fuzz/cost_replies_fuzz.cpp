// The costs store's replies from any input (reply statuses, then replies between NUL bytes): a summary, a
// page, a history page and a command's cost each settle with a value or a failure the store documents.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/costs/data/supabase_costs_store.h"
#include "src/modules/costs/model/costs_failure.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;
namespace costs = talvaris::costs;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 5);
  costs::SupabaseCostsStore store(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const costs::CostTargetRef target{.namespaceName = "projects",
                                    .subjectId = "b2d4f6a8-0c1e-4000-8000-000000000001"};
  requireStoreOutcome<costs::CostsFailure>(backend, store.summary(organization, target));
  requireStoreOutcome<costs::CostsFailure>(backend,
                                           store.list(organization, std::nullopt, true, std::nullopt));
  requireStoreOutcome<costs::CostsFailure>(
      backend, store.history(organization,
                             talvaris::costs::CostId::require("d4c6e8a0-2b4d-4000-8000-000000000001"), 4));
  requireStoreOutcome<costs::CostsFailure>(
      backend, store.command(organization, std::nullopt, 0, costs::CostCommandKind::create,
                             kit::Json{{"title", "Paliwo"}}, "req-1"));
  requireStoreOutcome<costs::CostsFailure>(
      backend, store.command(organization, talvaris::costs::CostId::require("c-1"), 2,
                             costs::CostCommandKind::archive, kit::Json::object(), "req-2"));
  return 0;
}
