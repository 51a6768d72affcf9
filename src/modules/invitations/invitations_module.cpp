// The invitations' entry.
#include "src/modules/invitations/invitations_module.h"

#include "src/modules/invitations/texts/invitation_screens_keyed_texts.h"
#include "src/modules/invitations/ui/invitation_acceptance_gate.h"
#include "src/modules/invitations/ui/invitation_activation_page.h"
#include "src/modules/invitations/ui/invitation_overrides.h"
#include "src/modules/invitations/ui/organization_person_invite_dialog.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"

namespace talvaris::invitations {

namespace {

// The invitation pages of the personal account's invitations destination: pasted material goes through
// the entry gate, as an activation address does.
personal_account::PersonalAccountInvitationPages invitationPages() {
  // Both members are factories, so a gate or an activation page is built per call and no page
  // state is shared between visits.
  return personal_account::PersonalAccountInvitationPages{
      .acceptance =
          [](std::optional<std::string> material) {
            // The gate's second argument stays empty here. Without an onOrganizationOpened
            // callback the acceptance page removes its own route once the organization is open.
            return kit::ui::make<InvitationAcceptanceGate>(std::move(material));
          },
      .activation = [] { return kit::ui::make<InvitationActivationPage>(); }};
}

}  // namespace

// Describes the module as data: the overrides are built when rootOverrides is called, while the
// text rows and sentence keys are collected as the entry is created.
ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "invitations",
      .rootOverrides =
          [](const ModuleContext&) {
            // Starts with the module's own overrides and appends the two ports of the personal
            // account, which thereby gets the invite dialog and the pages through providers.
            std::vector<kit::Override> overrides = invitationProviderOverrides();
            overrides.push_back(personal_account::personalAccountInvitePersonProvider.overrideWithValue(
                personal_account::PersonalAccountInvitePerson(&invitePerson)));
            overrides.push_back(personal_account::personalAccountInvitationPagesProvider.overrideWithValue(
                invitationPages()));
            return overrides;
          },
      .texts = {{.file = "src/modules/invitations/texts/invitation_screens_keyed_texts.inc",
                 .rows = invitationScreensKeyedTextTable(),
                 .sentenceKeys = InvitationScreensTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::invitations
