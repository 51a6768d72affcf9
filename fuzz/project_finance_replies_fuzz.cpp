// The project finance and materials stores' replies from any input (reply statuses, then replies between
// NUL bytes): the overview, saved terms, a terms history page, a materials page, a material, a material
// command, an events page, an event command and a material history page each settle with a value or a
// failure the stores document.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/project_finance/data/supabase_project_finance_stores.h"
#include "src/modules/projects/model/project_failure.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;
namespace finance = talvaris::project_finance;

constexpr const char* kProject = "b2d4f6a8-0c1e-4000-8000-000000000001";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 9);
  finance::SupabaseProjectFinanceStore store(backend.client());
  finance::SupabaseProjectMaterialStore materials(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const talvaris::ProjectId project = talvaris::ProjectId::require(kProject);
  const talvaris::project_finance::ProjectMaterialId material =
      talvaris::project_finance::ProjectMaterialId::require("m-1");
  using Failure = talvaris::projects::ProjectFailure;
  requireStoreOutcome<Failure>(backend, store.overview(organization, project));
  requireStoreOutcome<Failure>(
      backend,
      store.setTerms(2, organization,
                     kit::Json{{"agreedAmountMinor", "120000"}, {"currency", "PLN"}, {"amountBasis", "net"}},
                     project, "req-1"));
  requireStoreOutcome<Failure>(backend, store.history(std::nullopt, organization, project));
  requireStoreOutcome<Failure>(backend, materials.list(finance::ProjectMaterialListQuery{
                                            .organizationId = organization, .projectId = project}));
  requireStoreOutcome<Failure>(backend, materials.get(material, organization, project));
  requireStoreOutcome<Failure>(
      backend,
      materials.command(finance::ProjectMaterialCommand{
          .command = "create", .organizationId = organization, .projectId = project, .requestId = "req-2"}));
  requireStoreOutcome<Failure>(backend, materials.events(std::nullopt, material, organization, project));
  requireStoreOutcome<Failure>(
      backend, materials.eventCommand(finance::ProjectMaterialEventCommand{.command = "delivery",
                                                                           .materialId = material,
                                                                           .organizationId = organization,
                                                                           .projectId = project,
                                                                           .requestId = "req-3"}));
  requireStoreOutcome<Failure>(backend, materials.history(5, material, organization, project));
  return 0;
}
