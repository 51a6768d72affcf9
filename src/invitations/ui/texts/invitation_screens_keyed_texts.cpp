// The InvitationScreensTexts rows and lookups.
#include "src/invitations/ui/texts/invitation_screens_keyed_texts.h"

namespace talvaris {

// These macros are the parameters of the definition file included below, so they must be defined
// before that include expands them.
#define TALVARIS_KEYED_TEXTS InvitationScreensTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/invitations/ui/texts/invitation_screens_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE invitationScreensKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
