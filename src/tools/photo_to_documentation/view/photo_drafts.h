// The photo tool's saved projects for the platform's shared panel: the "photo_engine" service, summaries of
// "photo_to_documentation", the body of a load under "document".
//
//   make<SavedDraftPicker>(SavedDraftPicker::Config{.binding = binding, .kind = photoDraftKind(), ...});
#pragma once

#include "src/tools/photo_to_documentation/photo_model.h"
#include "src/tools/platform/sdk/view/saved_draft_picker.h"

namespace talvaris::photo_to_documentation {

SavedDraftKind photoDraftKind();

}  // namespace talvaris::photo_to_documentation
