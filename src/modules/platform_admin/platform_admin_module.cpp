// The platform administration's entry.
#include "src/modules/platform_admin/platform_admin_module.h"

#include "src/modules/platform_admin/data/platform_personal_accounts_source.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/global_inventory_catalog_section.h"
#include "src/modules/platform_admin/ui/organizations_tab.h"
#include "src/modules/platform_admin/ui/personal_accounts_section.h"

namespace talvaris::platform_admin {

ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "platform_admin",
      .platformOwnerTabs = {{.tabKey = "platform-admin-tab-organizations",
                             .content = [] { return kit::ui::make<OrganizationsTab>(); }},
                            {.tabKey = "platform-admin-tab-industrial-network",
                             .content = [] { return kit::ui::make<GlobalInventoryCatalogSection>(); }},
                            {.tabKey = "platform-admin-tab-personal-accounts",
                             .content = [] { return kit::ui::make<PlatformPersonalAccountsSection>(); }}},
      .storeProviders =
          [](const ModuleContext& context) {
            std::shared_ptr<PlatformPersonalAccountsSource> source =
                std::make_shared<SupabasePlatformPersonalAccountsSource>(context.ports.backend);
            return std::vector<kit::Override>{
                platformPersonalAccountsSourceProvider.overrideWithValue(source)};
          },
      .texts = {{.file = "src/modules/platform_admin/texts/platform_admin_texts.inc",
                 .rows = platformAdminTextTable()}}};
}

}  // namespace talvaris::platform_admin
