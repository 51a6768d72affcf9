// The worker documents module's entry: one SupabaseWorkerDocumentStore over the backend client bound to
// workerDocumentStoreProvider. The worker page has no slot for details sections yet, so the section
// (ui/worker_documents_section.h) is not placed on it by this entry.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::worker_documents {

ModuleEntry moduleEntry();

}  // namespace talvaris::worker_documents
