// The module catalogue's entry.
#include "src/modules/module_catalog/module_catalog_module.h"

#include "src/modules/module_catalog/data/visible_commercial_catalog_source.h"

namespace talvaris::module_catalog {

ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "module_catalog", .storeProviders = [](const ModuleContext& context) {
        std::shared_ptr<OrganizationVisibleCommercialCatalogSource> source =
            std::make_shared<SupabaseOrganizationVisibleCommercialCatalogSource>(context.ports.backend);
        return std::vector<kit::Override>{
            organizationVisibleCommercialCatalogSourceProvider.overrideWithValue(std::move(source))};
      }};
}

}  // namespace talvaris::module_catalog
