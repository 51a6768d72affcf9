// The organization people's entry.
#include "src/modules/organization_people/organization_people_module.h"

#include "src/modules/invitations/ui/organization_person_invite_dialog.h"
#include "src/modules/organization_people/ui/organization_owner_access_section.h"
#include "src/modules/organization_people/ui/organization_people_section.h"
#include "src/modules/organization_settings/ui/organization_settings_page.h"
#include "src/modules/personal_account/ui/mfa_verification_dialog.h"

namespace talvaris::organization_people {

namespace {

// Ties this module to other parts of the program through three root-scope provider overrides:
// inviting a person, the second-factor check before an owner access save, and the people section
// of the settings page. moduleEntry() hands them over, and the screens get the bound callables by
// reading those providers. The invite adapter unpacks the request's organization id, name and
// snapshot and returns the future of the invitation call unchanged.
kit::Future<std::optional<std::string>> invitePersonFromPeopleSection(
    kit::ui::BuildContext& context, OrganizationPeopleInviteRequest request) {
  return invitations::invitePerson(context, request.organizationId, request.organizationName,
                                   request.snapshot);
}

}  // namespace

ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "organization_people", .rootOverrides = [](const ModuleContext&) {
        // Each override binds a callable, so building this list opens no dialog and creates no
        // widget. The settings page's builder makes a new OrganizationPeopleSection on every call.
        return std::vector<kit::Override>{
            organizationPeopleInviteActionProvider.overrideWithValue(
                OrganizationPeopleInviteAction(&invitePersonFromPeopleSection)),
            // The operator's owner access editor asks the identity dialog for the second factor before a
            // save.
            organizationOwnerAccessStepUpProvider.overrideWithValue(OwnerAccessStepUp(
                [](kit::ui::BuildContext& c) { return personal_account::verifyIdentityMfa(c); })),
            // The people section on the organization settings page.
            organization_settings::settingsPeopleSectionProvider.overrideWithValue(
                organization_settings::SettingsSectionBuilder(
                    [] { return kit::ui::make<OrganizationPeopleSection>(); }))};
      }};
}

}  // namespace talvaris::organization_people
