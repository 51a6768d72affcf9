// The worker documents' read side: the store port (bound by the composition) and one page of one level of
// a worker's documents (the positions, or the files of one position) for a scope and a cursor. The loader
// watches the organization context and the session, waits for the worker's role card (its failure, a
// worker the member may not see, is the page's), checks after every await that it is still wanted and its
// scope current (else StaleActiveOrganizationContextException), and refuses a page holding another
// organization's, worker's or parent's document ("Invalid documents scope").
//
//   const auto& page = ref.watch(workerDocumentsProvider({.scope = scope, .workerId = id}));
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/worker_documents/data/worker_document_store.h"

namespace talvaris::worker_documents {

using WorkerDocumentsScope = projects::ProjectScope;

// Unbound: StateError "WorkerDocumentStore must be bound by product composition".
extern const kit::Provider<std::shared_ptr<WorkerDocumentStore>> workerDocumentStoreProvider;

struct WorkerDocumentsKey {
  std::optional<WorkerDocumentId> afterId{};
  bool includeArchived = false;
  std::optional<WorkerDocumentId> parentDocumentId{};
  WorkerDocumentsScope scope{};
  workforce::WorkerId workerId;
  friend bool operator==(const WorkerDocumentsKey&, const WorkerDocumentsKey&) = default;
};
struct WorkerDocumentsKeyHash {
  std::size_t operator()(const WorkerDocumentsKey& key) const;
};

// A scope without an organization: "worker_documents.access_denied" without a call.
extern const kit::FutureProvider<WorkerDocumentPage>::Family<WorkerDocumentsKey, WorkerDocumentsKeyHash>
    workerDocumentsProvider;

}  // namespace talvaris::worker_documents
