// The worker documents module's entry.
#include "src/modules/worker_documents/worker_documents_module.h"

#include "kit/state/ref.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"

namespace talvaris::worker_documents {

ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "worker_documents", .storeProviders = [](const ModuleContext&) {
        return std::vector<kit::Override>{workerDocumentStoreProvider.overrideWith(
            [](kit::Ref& ref) -> std::shared_ptr<WorkerDocumentStore> {
              return std::make_shared<SupabaseWorkerDocumentStore>(ref.watch(backendClientProvider));
            })};
      }};
}

}  // namespace talvaris::worker_documents
