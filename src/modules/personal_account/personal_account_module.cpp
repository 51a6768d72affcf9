// The personal account's entry.
#include "src/modules/personal_account/personal_account_module.h"

#include "src/core/app_user.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/modules/organization_settings/ui/organization_settings_page.h"
#include "src/modules/parties/ui/party_link_steps.h"
#include "src/modules/parties/ui/party_registry_lookup_panel.h"
#include "src/modules/parties/ui/party_sharing.h"
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/modules/personal_account/ui/data_lifecycle_dialog.h"
#include "src/modules/personal_account/ui/mfa_verification_dialog.h"
#include "src/modules/personal_account/ui/personal_account_home_page.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"
#include "src/tools/platform/catalogue/talvaris_tools_page.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris::personal_account {

// Plugs the personal account into the application by overriding providers that other areas read.
// The overrides hand over builders and callbacks, so a page or button is made when its host asks
// for it. Three of them, for party links, registry corrections and file limits, lead to the same
// verifyIdentityMfa() dialog, which keeps the second-factor check in one place. The entry also
// registers the text rows; the English instance is built there just to obtain the sentence keys.
ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "personal_account",
      .rootOverrides =
          [](const ModuleContext&) {
            // The list is made anew on each call and captures nothing, and the module context is
            // not used, so the overrides are the same for every context.
            return std::vector<kit::Override>{
                personalAccountSurfaceProvider.overrideWithValue(
                    PersonalAccountSurfaceBuilder([] { return kit::ui::make<PersonalAccountHomePage>(); })),
                // "Narzędzia": the tools page, at the catalogue or at the tool shown.
                personalToolsCatalogPageProvider.overrideWithValue(PersonalToolsCatalogPage(
                    [](const PersonalToolsCatalogRequest& request) -> kit::ui::WidgetPtr {
                      // The optional key selects the route: a request with toolKey "abc" opens
                      // "/tools/abc", and one without a key opens the catalogue at "/tools". The
                      // key is added as it is, with no escaping, so it has to be a valid path
                      // segment.
                      return kit::ui::make<TalvarisToolsPage>(request.toolKey ? "/tools/" + *request.toolKey
                                                                              : "/tools");
                    })),
                // The organization's data requests button on its settings page.
                organization_settings::settingsDataRequestsProvider.overrideWithValue(
                    organization_settings::SettingsDataRequestsBuilder(
                        [](const OrganizationId& organization) -> kit::ui::WidgetPtr {
                          // The organization id goes into the button, which later opens the data
                          // requests dialog for that organization rather than for the person.
                          return kit::ui::make<DataLifecycleSettingsButton>(organization);
                        })),
                // The party sharing section of the account settings.
                personalAccountSettingsSectionsProvider.overrideWithValue(
                    std::vector<PersonalAccountSettingsSectionBuilder>{[](const AppUser& user) {
                      // The provider takes a list of section builders, so a further settings
                      // section is one more element here. This one needs just the user's id.
                      return kit::ui::make<parties::MyAccountPartySharing>(user.id);
                    }}),
                // The party registry's screens ask the identity dialog for the second factor before a link
                // or a registry correction is sent.
                parties::partyProfileLinkVerificationProvider.overrideWithValue(
                    parties::PartyProfileLinkStepUp(
                        [](kit::ui::BuildContext& c) { return verifyIdentityMfa(c); })),
                parties::partyRegistryVerificationProvider.overrideWithValue(parties::PartyRegistryStepUp(
                    [](kit::ui::BuildContext& c) { return verifyIdentityMfa(c); })),
                // The operator's file-limit action asks it before the editor opens.
                organization_settings::organizationFileBudgetStepUpProvider.overrideWithValue(
                    organization_settings::OrganizationFileBudgetStepUp(
                        [](kit::ui::BuildContext& c) { return verifyIdentityMfa(c); }))};
          },
      .texts = {{.file = "src/modules/personal_account/texts/account_screens_keyed_texts.inc",
                 .rows = accountScreensKeyedTextTable(),
                 .sentenceKeys = AccountScreensTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::personal_account
