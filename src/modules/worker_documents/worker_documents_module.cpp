// The worker documents module's entry.
#include "src/modules/worker_documents/worker_documents_module.h"

#include "kit/state/ref.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/worker_documents/data/supabase_worker_document_store.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/worker_documents/texts/worker_documents_strings.h"
#include "src/modules/worker_documents/ui/worker_contract_page.h"
#include "src/modules/worker_documents/ui/worker_documents_section.h"

namespace talvaris::worker_documents {

// Plugs worker documents into the product. Two functions describe sections for the worker page,
// and moduleEntry adds both to its slots beside a store override and the text table. The sections
// share the documents slot and differ in key, sort order (contract 90, documents 100) and the
// widget their builder makes. The store is created inside the override's callback, over the client
// that the ref supplies.
workforce::WorkerDetailsSection workerDocumentsDetailsSection() {
  return workforce::WorkerDetailsSection{
      .key = "worker_documents",
      .slot = workforce::WorkerDetailsSlot::documents,
      .sortOrder = 100,
      .requiredModuleKey = std::nullopt,
      .builder = [](kit::ui::BuildContext&, const workforce::OrganizationWorker& worker,
                    const workforce::WorkforceScope& scope, std::function<void()>) -> kit::ui::WidgetPtr {
        // The change callback has no name and is not passed on here. The options are const in the
        // widget, so a worker archived later reaches the section through a new build with a new
        // `active` value.
        return kit::ui::make<WorkerDocumentsSection>(
            WorkerDocumentsSectionOptions{.scope = scope,
                                          .workerId = worker.workerId,
                                          .workerActive = worker.active,
                                          .defaultKind = WorkerDocumentKind::agreement});
      }};
}

// Unlike the documents section, this one hands over the whole worker and moves `onChanged` into
// the options, so the contract widget can report a change to the page.
workforce::WorkerDetailsSection workerContractDetailsSection() {
  return workforce::WorkerDetailsSection{
      .key = "worker_contract",
      .slot = workforce::WorkerDetailsSlot::documents,
      .sortOrder = 90,
      .requiredModuleKey = std::nullopt,
      .builder = [](kit::ui::BuildContext&, const workforce::OrganizationWorker& worker,
                    const workforce::WorkforceScope& scope,
                    std::function<void()> onChanged) -> kit::ui::WidgetPtr {
        return kit::ui::make<WorkerContractSection>(
            WorkerContractOptions{.worker = worker, .scope = scope, .onChanged = std::move(onChanged)});
      }};
}

ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "worker_documents", .storeProviders = [](const ModuleContext&) {
        return std::vector<kit::Override>{workerDocumentStoreProvider.overrideWith(
            [](kit::Ref& ref) -> std::shared_ptr<WorkerDocumentStore> {
              // The client comes through the ref, so an override of backendClientProvider decides
              // which backend the store talks to; the module's test binds its fake this way.
              return std::make_shared<SupabaseWorkerDocumentStore>(ref.watch(backendClientProvider));
            })};
      }};
  // Added before the documents section, in step with its lower sort order; the module's test
  // expects it at index 0.
  entry.slots.add(workforce::workerDetailsSectionsSlot,
                  std::make_shared<const workforce::WorkerDetailsSection>(workerContractDetailsSection()));
  entry.slots.add(workforce::workerDetailsSectionsSlot,
                  std::make_shared<const workforce::WorkerDetailsSection>(workerDocumentsDetailsSection()));
  entry.texts = {{.file = "src/modules/worker_documents/texts/worker_documents_texts.inc",
                  .rows = workerDocumentsTextTable()}};
  return entry;
}

}  // namespace talvaris::worker_documents
