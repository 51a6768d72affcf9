// The worker documents store's replies from any input (reply statuses, then replies between NUL bytes): a
// page of positions, a page of one position's files, a document with its versions and a command's document
// each settle with a value or a failure the store documents.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"

namespace {

using talvaris::fuzz::requireStoreOutcome;
namespace documents = talvaris::worker_documents;

// Both ids are constants, so the input bytes shape only the backend's replies, not the ids the
// store is asked about.
constexpr const char* kWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kDocument = "e2a4c6e8-0b1d-4f3a-9c5e-000000000001";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The 4 matches the four store calls below. Declared before the store, the backend is also
  // destroyed after it, so the client the store was given does not go first.
  talvaris::fuzz::ScriptedBackend backend(talvaris::fuzz::asText(data, size), 4);
  documents::SupabaseWorkerDocumentStore store(backend.client());
  const talvaris::OrganizationId organization =
      talvaris::OrganizationId::require(talvaris::fuzz::kFuzzOrganization);
  const talvaris::workforce::WorkerId worker = talvaris::workforce::WorkerId::require(kWorker);
  const talvaris::worker_documents::WorkerDocumentId document =
      talvaris::worker_documents::WorkerDocumentId::require(kDocument);
  using Failure = documents::WorkerDocumentFailure;
  // With no parent document and archived ones not asked for, this is the plain listing. The next
  // call sets both fields, so the two take the query's optional parts once absent and once
  // present.
  requireStoreOutcome<Failure>(backend, store.list(documents::WorkerDocumentListQuery{
                                            .organizationId = organization, .workerId = worker}));
  requireStoreOutcome<Failure>(backend,
                               store.list(documents::WorkerDocumentListQuery{.includeArchived = true,
                                                                             .organizationId = organization,
                                                                             .parentDocumentId = document,
                                                                             .workerId = worker}));
  // The same document id is the parent in the listing above, the document read here and the target
  // of the command below.
  requireStoreOutcome<Failure>(backend, store.get(3, document, organization, worker));
  // Revision and request id are fixed too, so a given input leads to the same command on each run.
  requireStoreOutcome<Failure>(backend,
                               store.command(documents::WorkerDocumentCommand{.command = "archive",
                                                                              .documentId = document,
                                                                              .expectedRevision = 2,
                                                                              .organizationId = organization,
                                                                              .requestId = "req-1",
                                                                              .workerId = worker}));
  // libFuzzer takes 0 as an input it may keep in its corpus; a broken expectation is not signalled
  // through this value.
  return 0;
}
