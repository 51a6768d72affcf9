// The module catalogue's entry.
#include "src/modules/module_catalog/module_catalog_module.h"

#include "src/modules/module_catalog/data/visible_commercial_catalog_source.h"
#include "src/modules/module_catalog/texts/module_catalog_keyed_texts.h"
#include "src/modules/module_catalog/ui/talvaris_module_catalog_page.h"

namespace talvaris::module_catalog {

// Builds the record by which the application takes in the catalogue area: its route, the override
// that binds the definition source to the backend of the given context, and its text table. The
// page and the source are created inside callbacks, so building the entry itself creates neither.
ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "module_catalog",
      .routes = {moduleRouteAt("/module-catalog",
                               [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                 return kit::ui::make<TalvarisModuleCatalogPage>();
                               })},
      .storeProviders = [](const ModuleContext& context) {
        // Held as a pointer to the interface, the type that the provider is overridden with.
        std::shared_ptr<OrganizationVisibleCommercialCatalogSource> source =
            std::make_shared<SupabaseOrganizationVisibleCommercialCatalogSource>(context.ports.backend);
        return std::vector<kit::Override>{
            organizationVisibleCommercialCatalogSourceProvider.overrideWithValue(std::move(source))};
      }};
  // The sentence keys are taken from the English instance.
  entry.texts = {{.file = "src/modules/module_catalog/texts/module_catalog_keyed_texts.inc",
                  .rows = moduleCatalogKeyedTextTable(),
                  .sentenceKeys = ModuleCatalogTexts("en").table().sentenceKeys}};
  return entry;
}

}  // namespace talvaris::module_catalog
