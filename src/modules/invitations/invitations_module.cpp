// The invitations' entry.
#include "src/modules/invitations/invitations_module.h"

#include "src/modules/invitations/texts/invitation_screens_keyed_texts.h"
#include "src/modules/invitations/ui/invitation_overrides.h"

namespace talvaris::invitations {

ModuleEntry moduleEntry() {
  return ModuleEntry{.name = "invitations",
                     .rootOverrides = [](const ModuleContext&) { return invitationProviderOverrides(); },
                     .texts = {{.file = "src/modules/invitations/texts/invitation_screens_keyed_texts.inc",
                                .rows = invitationScreensKeyedTextTable(),
                                .sentenceKeys = InvitationScreensTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::invitations
