// The project documents stores' replies from any input (reply statuses, then replies between NUL bytes): a
// page, a document with its versions, a command's document and an assigned project's card each settle with
// a value or a failure the stores document.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/project_documents/data/supabase_assigned_project_store.h"
#include "src/modules/project_documents/data/supabase_project_document_store.h"
#include "src/modules/projects/model/project_failure.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;
namespace documents = talvaris::project_documents;

// A fixed project id keeps the requests the same from run to run, so what varies is the scripted
// reply.
constexpr const char* kProject = "b2d4f6a8-0c1e-4000-8000-000000000001";

}  // namespace

// Each store call is wrapped in requireStoreOutcome, whose template argument names the failure
// type accepted for it; an exception that left this function would end the run as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The 5 equals the number of store calls below, so adding or removing one means revisiting it.
  // Declared before both stores, the backend is destroyed after them.
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 5);
  documents::SupabaseProjectDocumentStore store(backend.client());
  documents::SupabaseAssignedProjectStore assigned(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const talvaris::ProjectId project = talvaris::ProjectId::require(kProject);
  // The ids are built outside any try, so these constants must stay ones that require accepts.
  const talvaris::project_documents::ProjectDocumentId document =
      talvaris::project_documents::ProjectDocumentId::require("d-1");
  using Failure = documents::ProjectDocumentFailure;
  using ProjectFailure = talvaris::projects::ProjectFailure;
  requireStoreOutcome<Failure>(backend, store.list(documents::ProjectDocumentListQuery{
                                            .organizationId = organization, .projectId = project}));
  requireStoreOutcome<Failure>(backend, store.get(std::nullopt, document, organization, project));
  // The command sends revision 1 and a one-field payload; the remaining fields keep their
  // defaults.
  requireStoreOutcome<Failure>(
      backend, store.command(documents::ProjectDocumentCommand{.command = "metadata",
                                                               .documentId = document,
                                                               .expectedRevision = 1,
                                                               .organizationId = organization,
                                                               .payload = kit::Json{{"title", "Plan"}},
                                                               .projectId = project,
                                                               .requestId = "req-1"}));
  // The assigned store reports ProjectFailure, not the ProjectDocumentFailure of the document
  // store, although both live in the same namespace.
  requireStoreOutcome<ProjectFailure>(backend,
                                      assigned.get(std::nullopt, std::nullopt, organization, project));
  // The same read with both optional arguments present, so the two calls cover the absent and the
  // given case.
  requireStoreOutcome<ProjectFailure>(backend,
                                      assigned.get(document, std::string("w-1"), organization, project));
  return 0;
}
