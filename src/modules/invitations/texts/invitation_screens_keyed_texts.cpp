// The InvitationScreensTexts rows and lookups.
#include "src/modules/invitations/texts/invitation_screens_keyed_texts.h"

namespace talvaris::invitations {

// Names the class, row file and table function for the shared definition include, which must come
// after these macros because it expands them.
#define TALVARIS_KEYED_TEXTS InvitationScreensTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/modules/invitations/texts/invitation_screens_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE invitationScreensKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris::invitations
