// The projects stores' replies from any input (reply statuses, then replies between NUL bytes): a project, a
// page, a customer search, a command's project, a work page, a work command, a work history page, the
// activities and a deadlines page each settle with a value or a failure the stores document.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/projects/data/supabase_project_store.h"
#include "src/modules/projects/data/supabase_project_work_store.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/project_specialty.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;
namespace projects = talvaris::projects;

constexpr const char* kProject = "b2d4f6a8-0c1e-4000-8000-000000000001";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 10);
  projects::SupabaseProjectStore store(backend.client());
  projects::SupabaseProjectWorkStore work(backend.client());
  projects::SupabaseProjectSpecialtyStore specialties(backend.client());
  projects::SupabaseProjectDeadlineStore deadlines(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const talvaris::ProjectId project = talvaris::ProjectId::require(kProject);
  using Failure = projects::ProjectFailure;
  requireStoreOutcome<Failure>(backend, store.get(organization, project));
  requireStoreOutcome<Failure>(
      backend, store.list(organization, projects::ProjectFilter{.searchText = "kot"}, std::nullopt));
  requireStoreOutcome<Failure>(backend, store.searchCustomers(organization, "Bud"));
  requireStoreOutcome<Failure>(
      backend, store.command("update", 3, organization, kit::Json{{"title", "Kotłownia"}}, project, "req-1"));
  requireStoreOutcome<Failure>(backend, work.list(projects::ProjectWorkListQuery{
                                            .organizationId = organization, .projectId = project}));
  requireStoreOutcome<Failure>(
      backend,
      work.command(projects::ProjectWorkCommand{
          .command = "create", .organizationId = organization, .projectId = project, .requestId = "req-2"}));
  requireStoreOutcome<Failure>(
      backend, work.history(std::nullopt, talvaris::projects::ProjectWorkItemId::require("w-1"), organization,
                            project));
  requireStoreOutcome<Failure, projects::ProjectSpecialtyFailure>(backend,
                                                                  specialties.list(organization, project));
  requireStoreOutcome<Failure>(backend, deadlines.list(std::nullopt, kit::DateTime::utc(2026, 12, 1, 0, 0),
                                                       organization, kit::DateTime::utc(2026, 12, 31, 0, 0)));
  return 0;
}
