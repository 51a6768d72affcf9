// The WorkspaceTexts rows and lookups.
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris {

// Names the class, its rows and its table function for the shared definition file, which is
// included last to use them.
#define TALVARIS_KEYED_TEXTS WorkspaceTexts
#define TALVARIS_KEYED_TEXTS_ROWS "src/workspace/texts/workspace_keyed_texts.inc"
#define TALVARIS_KEYED_TEXTS_TABLE workspaceKeyedTextTable
#define TALVARIS_KEYED_TEXTS_OF_SCOPE
#include "src/l10n/keyed_texts_definition.inc"

}  // namespace talvaris
