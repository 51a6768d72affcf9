// The platform administration's entry.
#include "src/modules/platform_admin/platform_admin_module.h"

#include "src/modules/personal_account/ui/mfa_verification_dialog.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"
#include "src/modules/platform_admin/data/platform_customer_operations_port.h"
#include "src/modules/platform_admin/data/platform_personal_accounts_source.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"
#include "src/modules/platform_admin/texts/subscription_payment_texts.h"
#include "src/modules/platform_admin/ui/global_inventory_catalog_section.h"
#include "src/modules/platform_admin/ui/organizations_tab.h"
#include "src/modules/platform_admin/ui/personal_accounts_section.h"
#include "src/modules/platform_admin/ui/platform_operations_section.h"
#include "src/modules/platform_admin/ui/platform_settings_section.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"

namespace talvaris::platform_admin {

// Builds the entry through which the platform administration joins the app: its operator tabs, its
// provider overrides and its text tables. The tabs are given as factories, so a section is made
// when its content is called, not when the entry is built. Two groups of overrides do the wiring.
// The store group needs the run's context, because it places two Supabase adapters over the
// context's backend; the root group ignores the context and links this module with the personal
// account module through callbacks. Nothing is kept between calls: the entry is returned by value.
ModuleEntry moduleEntry() {
  // The tabs are listed in the order organizations, operations, industrial network, personal
  // accounts, settings. A tabKey is a plain string here, so a misspelt one still compiles.
  return ModuleEntry{
      .name = "platform_admin",
      .platformOwnerTabs = {{.tabKey = "platform-admin-tab-organizations",
                             .content = [] { return kit::ui::make<OrganizationsTab>(); }},
                            {.tabKey = "platform-admin-tab-operations",
                             .content = [] { return kit::ui::make<PlatformOwnerOperationsSection>(); }},
                            {.tabKey = "platform-admin-tab-industrial-network",
                             .content = [] { return kit::ui::make<GlobalInventoryCatalogSection>(); }},
                            {.tabKey = "platform-admin-tab-personal-accounts",
                             .content = [] { return kit::ui::make<PlatformPersonalAccountsSection>(); }},
                            {.tabKey = "platform-admin-tab-settings",
                             .content = [] { return kit::ui::make<PlatformSettingsSection>(); }}},
      .storeProviders =
          [](const ModuleContext& context) {
            // The variable has the interface's type, not the adapter's, so the override below
            // receives a pointer to the interface and readers of the provider do not depend on
            // Supabase.
            std::shared_ptr<PlatformPersonalAccountsSource> source =
                std::make_shared<SupabasePlatformPersonalAccountsSource>(context.ports.backend);
            // Built over the same backend port as the accounts source, so both adapters talk to
            // the one backend of this run.
            std::shared_ptr<PlatformCustomerOperationsPort> operations =
                std::make_shared<SupabasePlatformCustomerOperations>(context.ports.backend);
            // The overrides hold shared pointers, which keep both adapters alive after this lambda
            // returns.
            return std::vector<kit::Override>{
                platformPersonalAccountsSourceProvider.overrideWithValue(source),
                platformCustomerOperationsPortProvider.overrideWithValue(operations)};
          },
      // The programme changes and offers ask the identity dialog for the second factor first.
      .rootOverrides =
          [](const ModuleContext&) {
            // The step-up is handed over as a callback that takes the build context at the time of
            // the call, since the dialog needs the place in the widget tree from which it is
            // opened. Code that reads the provider can ask for the second factor without including
            // the personal account's dialog.
            return std::vector<kit::Override>{
                platformCommerceStepUpProvider.overrideWithValue(PlatformCommerceStepUp(
                    [](kit::ui::BuildContext& c) { return personal_account::verifyIdentityMfa(c); })),
                // The operator's service notice on the personal account's home, opening the operations tab.
                personal_account::platformServiceNoticePageProvider.overrideWithValue(
                    personal_account::PlatformServiceNoticePage(
                        [](const ProfileId& profileId) -> kit::ui::WidgetPtr {
                          // The notice is made for the profile passed in at the call, so the
                          // personal account module can show it without knowing this module's
                          // widget type.
                          return kit::ui::make<PlatformServiceNotice>(profileId);
                        }))};
          },
      .texts = {{.file = "src/modules/platform_admin/texts/platform_admin_texts.inc",
                 .rows = platformAdminTextTable()},
                {.file = "src/modules/platform_admin/texts/platform_service_texts.inc",
                 .rows = platformServiceTextTable()},
                {.file = "src/modules/platform_admin/texts/platform_operations_texts.inc",
                 .rows = platformOperationsTextTable()},
                {.file = "src/modules/platform_admin/texts/subscription_payment_texts.inc",
                 .rows = subscriptionPaymentTextTable()}}};
}

}  // namespace talvaris::platform_admin
