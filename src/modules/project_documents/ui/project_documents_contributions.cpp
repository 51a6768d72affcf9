// The project page's documents section and the stage documents dialog.
#include "src/modules/project_documents/ui/project_documents_contributions.h"

#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_documents/texts/project_documents_strings.h"
#include "src/modules/project_documents/ui/project_documents_section.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::project_documents {
namespace {

using namespace kit::ui::widget_names;

// The file-limit action asks the second factor itself before its editor opens.
kit::Future<bool> configureStorage(kit::ui::BuildContext& context, kit::ProviderContainer* container,
                                   projects::ProjectScope scope,
                                   organization_settings::OrganizationFileBudgetConfigure configure) {
  // Without an organization there is nothing to configure.
  const OrganizationId* organization = scope.organization();
  // scope is a by-value parameter and lives in the coroutine frame, so it is still there for the
  // check after the editor closes. The container is only a raw pointer and has to outlive the open
  // editor.
  if (!configure || organization == nullptr) co_return false;
  const bool saved = co_await configure(context, *organization);
  // The user may have switched context while the editor was open. The document pages carry the
  // budget, so they are reloaded after a save, but only if the scope is still the current one. The
  // caller learns of the save either way.
  if (saved && scopeRecordIsCurrent(*container, scope)) container->invalidate(projectDocumentsProvider);
  co_return saved;
}

// Adapts the project page to ProjectDocumentsSection. It is a consumer widget because the storage
// action comes from a provider and can appear or disappear while the page is open.
class ProjectDocumentsDetailsSection final : public kit::ui::ConsumerWidget {
 public:
  ProjectDocumentsDetailsSection(projects::OrganizationProject project, projects::ProjectScope scope)
      : project(std::move(project)), scope(std::move(scope)) {}
  WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    organization_settings::OrganizationFileBudgetConfigure configure =
        ref.watch(organization_settings::organizationFileBudgetConfigureProvider);
    ProjectDocumentsSectionOptions options{.scope = scope,
                                           .projectId = project.projectId,
                                           .canWrite = !project.isArchived(),
                                           .showSpecialties = true};
    // Without a configure function onConfigureStorage stays unset.
    if (configure) {
      // The button is pressed long after this build, so the callback takes the container, a copy
      // of the scope and the configure function, and neither ref nor this.
      kit::ProviderContainer* container = &ref.container();
      const projects::ProjectScope captured = scope;
      options.onConfigureStorage = [container, captured, configure](kit::ui::BuildContext& context) {
        return configureStorage(context, container, captured, configure);
      };
    }
    return make<ProjectDocumentsSection>(std::move(options));
  }
  const projects::OrganizationProject project;
  const projects::ProjectScope scope;
};

}  // namespace

projects::ProjectDetailsSection projectDocumentsDetailsSection() {
  return projects::ProjectDetailsSection{
      .key = "project_documents",
      .moduleKey = projects::projectsModuleKey(),
      .sortOrder = 100,
      .builder = [](kit::ui::BuildContext&, const projects::OrganizationProject& project,
                    const projects::ProjectScope& scope) -> WidgetPtr {
        // Whatever should restart the section with fresh state belongs in this key. With scope
        // epoch 3, snapshot epoch 7 and an active project it reads "project-documents|3|7|", then
        // the project id, then "|active". Archiving the project changes the last part, so the old
        // section's state is not carried over into the read-only one.
        const std::string key = "project-documents|" + std::to_string(scope.epoch) + "|" +
                                std::to_string(scope.snapshot.epoch) + "|" + project.projectId.value() + "|" +
                                (project.isArchived() ? "archived" : "active");
        return kit::ui::keyed<ProjectDocumentsDetailsSection>(kit::ui::Key(key), project, scope);
      }};
}

kit::Future<void> showStageDocuments(kit::ui::BuildContext& context, projects::ProjectScope scope,
                                     ProjectId projectId, projects::ProjectStageRef stage, bool writable) {
  // Both texts are copied out before the dialog opens, so the builder needs nothing from the
  // caller's context.
  const std::string title(ProjectDocumentsStrings::of(context).text("stageDocuments"));
  const std::string close(ProjectDocumentsStrings::of(context).text("close"));
  material::Route::Builder builder = [scope, projectId, stage, writable, title,
                                      close](kit::ui::BuildContext& c) -> WidgetPtr {
    // The close button has to look up the navigator from inside the dialog, so it uses the
    // builder's own context. The pointer is good only while the dialog is mounted, which holds
    // whenever the button can be pressed.
    kit::ui::BuildContext* at = &c;
    WidgetPtr body = make<ProjectDocumentsSection>(ProjectDocumentsSectionOptions{.scope = scope,
                                                                                  .projectId = projectId,
                                                                                  .canWrite = writable,
                                                                                  .showSpecialties = false,
                                                                                  .stage = stage});
    WidgetPtr dialog = make<material::AlertDialog>(material::AlertDialogOptions{
        .title = title,
        .content = std::move(body),
        .actions = {kit::ui::keyed<material::TextButton>(
            kit::ui::Key("stage-documents-close"), close,
            material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }})},
        .layout = {.width = 760, .maxHeightFactor = 0.9, .semanticsIdentifier = "stage-documents"},
        .scrollable = true});
    // Ties the dialog to the scope it was opened with. The check watches the scope record, so it
    // is evaluated again when the record changes, for instance after a switch of organization.
    return make<shared::dialogs::DialogContextGuard>(
        std::move(dialog),
        shared::dialogs::DialogContextGuardOptions{
            .contextMatches = [scope](kit::ui::WidgetRef& ref) { return watchScopeRecord(ref) == scope; }});
  };
  // Tapping outside closes the dialog just as the button does. Neither way carries a result worth
  // reading, so the awaited value is dropped and the returned future only tells that the dialog
  // has closed.
  material::DialogOptions shown{.barrierDismissible = true};
  (void)co_await material::showDialog<bool>(context, std::move(builder), std::move(shown));
}

}  // namespace talvaris::project_documents
