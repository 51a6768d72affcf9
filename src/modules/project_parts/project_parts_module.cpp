// The project parts module's entry.
#include "src/modules/project_parts/project_parts_module.h"

#include "kit/os/file_picker.h"
#include "kit/state/ref.h"
#include "src/backend_adapters/document_records.h"
#include "src/modules/project_parts/data/supabase_project_part_result_source.h"
#include "src/modules/project_parts/data/supabase_project_part_store.h"
#include "src/modules/project_parts/logic/part_sheet_support.h"
#include "src/modules/project_parts/texts/project_part_strings.h"
#include "src/modules/project_parts/ui/project_parts_section.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/modules/projects/ui/project_details_sections.h"

namespace talvaris::project_parts {
namespace {

// A coroutine, so both parameters are taken by value: they live in its frame until the dialog has
// answered, whereas references could dangle once the caller moves on. The dialog's answer is
// discarded; an exception from it still reaches whoever awaits the future.
kit::Future<void> saveThroughNativeDialog(std::shared_ptr<kit::FilePicker> picker, ProjectPartFile file) {
  // Must come before the bytes are moved out, and reads just the name and MIME type, so the
  // content isn't copied to build the options.
  kit::SaveFileOptions options = documentSaveOptions(std::string(), file.safeFileName, file.mimeType);
  (void)co_await picker->saveFile(std::move(options), std::move(file.bytes));
}

}  // namespace

ProjectPartFileSaver nativePartFileSaver(std::shared_ptr<kit::FilePicker> picker) {
  // The closure owns a share of the picker, so the saver stays usable after the caller has
  // released its own pointer.
  return [picker](ProjectPartFile file) { return saveThroughNativeDialog(picker, std::move(file)); };
}

projects::ProjectDetailsSection projectPartsDetailsSection() {
  return projects::ProjectDetailsSection{
      .key = "project_parts",
      .moduleKey = projects::projectsModuleKey(),
      .sortOrder = 175,
      .builder = [](kit::ui::BuildContext&, const projects::OrganizationProject& project,
                    const projects::ProjectScope& scope) -> kit::ui::WidgetPtr {
        // Joins both epochs and the project id: epochs 2 and 5 with project P give
        // "project-parts|2|5|P". A change in any of the three gives a new key, and the separators
        // keep epochs 1 and 12 apart from 11 and 2.
        const std::string key = "project-parts|" + std::to_string(scope.epoch) + "|" +
                                std::to_string(scope.snapshot.epoch) + "|" + project.projectId.value();
        // The last argument is the section's write permission, so an archived project gets a
        // read-only section.
        return kit::ui::keyed<ProjectPartsSection>(kit::ui::Key(key), scope, project.projectId,
                                                   !project.isArchived());
      }};
}

ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "project_parts", .storeProviders = [](const ModuleContext& context) {
        // Copied out of the context because the result source's closure below runs later and needs
        // its own share of the client.
        std::shared_ptr<kit::backend::Client> backend = context.ports.backend;
        // The casts below turn this one object into two interface pointers with shared ownership,
        // so parts and comparisons go through the same instance.
        auto store = std::make_shared<SupabaseProjectPartStore>(backend);
        return std::vector<kit::Override>{
            projectPartStoreProvider.overrideWithValue(std::static_pointer_cast<ProjectPartStore>(store)),
            projectPartCadComparatorProvider.overrideWithValue(
                std::static_pointer_cast<ProjectPartCadComparator>(store)),
            projectPartResultSourceProvider.overrideWith(
                [backend](kit::Ref& ref) -> std::shared_ptr<ProjectPartResultSource> {
                  // The guard captures ref by value and evaluates the scope when the source calls
                  // it, not when the source is made, so a scope that has since been replaced can
                  // be noticed.
                  return std::make_shared<SupabaseProjectPartResultSource>(
                      backend, [ref](const ScopeRecord& scope) { return scopeRecordIsCurrent(ref, scope); });
                }),
            projectPartToolEditorSupportProvider.overrideWithValue(
                ProjectPartToolEditorSupport(&canEditProjectPartInSheet)),
            projectPartFileSaverProvider.overrideWithValue(nativePartFileSaver(context.ports.filePicker))};
      }};
  entry.slots.add(projects::projectDetailsSectionsSlot,
                  std::make_shared<const projects::ProjectDetailsSection>(projectPartsDetailsSection()));
  entry.texts = {
      {.file = "src/modules/project_parts/texts/project_part_texts.inc", .rows = projectPartTextTable()}};
  return entry;
}

}  // namespace talvaris::project_parts
