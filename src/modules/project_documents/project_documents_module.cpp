// The project documents module's entry.
#include "src/modules/project_documents/project_documents_module.h"

#include "kit/state/provider_container.h"
#include "kit/state/ref.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/project_documents/data/supabase_assigned_project_store.h"
#include "src/modules/project_documents/data/supabase_project_document_store.h"
#include "src/modules/project_documents/logic/assigned_project_providers.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_documents/texts/project_documents_strings.h"
#include "src/modules/project_documents/ui/project_documents_contributions.h"
#include "src/modules/projects/logic/project_work_providers.h"
#include "src/modules/projects/ui/project_work_section.h"

namespace talvaris::project_documents {

// Assembles what the module gives the application: the Supabase stores behind the two store
// providers, the hooks that the projects module calls, a section for the project details page, and
// the text table. The stores and hooks sit inside lambdas, so calling this function creates no
// store. The section and texts are added to the entry directly before it is returned.
ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "project_documents",
      .storeProviders =
          [](const ModuleContext&) {
            return std::vector<kit::Override>{
                projectDocumentStoreProvider.overrideWith(
                    [](kit::Ref& ref) -> std::shared_ptr<ProjectDocumentStore> {
                      // The lambda's declared return type converts the pointer to the interface;
                      // without it the deduced type would be a pointer to the concrete store.
                      return std::make_shared<SupabaseProjectDocumentStore>(ref.watch(backendClientProvider));
                    }),
                assignedProjectStoreProvider.overrideWith(
                    [](kit::Ref& ref) -> std::shared_ptr<AssignedProjectStore> {
                      return std::make_shared<SupabaseAssignedProjectStore>(ref.watch(backendClientProvider));
                    })};
          },
      .rootOverrides =
          [](const ModuleContext&) {
            // Both providers belong to the projects module, which can thus reload documents or
            // open a stage's documents through its own types.
            return std::vector<kit::Override>{
                projects::projectDocumentsReloadProvider.overrideWithValue(
                    projects::ProjectDocumentsReload([](kit::ProviderContainer& container) {
                      // Invalidation names the whole projectDocumentsProvider, not one project.
                      container.invalidate(projectDocumentsProvider);
                    })),
                projects::projectStageDocumentsProvider.overrideWithValue(
                    std::optional<projects::ProjectStageDocuments>(projects::ProjectStageDocuments{
                        .label =
                            [](kit::ui::BuildContext& context) {
                              // The label is looked up on each call with the caller's context, not
                              // fixed when the entry is built.
                              return std::string(ProjectDocumentsStrings::of(context).text("stageDocuments"));
                            },
                        .open = &showStageDocuments}))};
          }};
  entry.slots.add(projects::projectDetailsSectionsSlot,
                  std::make_shared<const projects::ProjectDetailsSection>(projectDocumentsDetailsSection()));
  entry.texts = {{.file = "src/modules/project_documents/texts/project_documents_texts.inc",
                  .rows = projectDocumentsTextTable()}};
  return entry;
}

}  // namespace talvaris::project_documents
