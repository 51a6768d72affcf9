// The worker documents module's entry: one SupabaseWorkerDocumentStore over the backend client bound to
// workerDocumentStoreProvider, and the worker page's "worker_documents" section (slot documents, sort
// order 100): the worker's documents, read-only for an archived worker, new positions of kind agreement.
#pragma once

#include "src/module_entry/module_entry.h"
#include "src/modules/workforce/ui/worker_details_sections.h"

namespace talvaris::worker_documents {

ModuleEntry moduleEntry();

// The section the entry adds to workforce::workerDetailsSectionsSlot.
workforce::WorkerDetailsSection workerDocumentsDetailsSection();
// The contract draft section, before the documents.
workforce::WorkerDetailsSection workerContractDetailsSection();

}  // namespace talvaris::worker_documents
