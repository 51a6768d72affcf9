// The photo tool's saved projects.
#include "src/tools/photo_to_documentation/view/photo_drafts.h"

namespace talvaris::photo_to_documentation {

SavedDraftKind photoDraftKind() {
  return SavedDraftKind{
      .toolKey = "photo_to_documentation", .serviceKey = kPhotoEngineKey, .bodyKey = "document"};
}

}  // namespace talvaris::photo_to_documentation
