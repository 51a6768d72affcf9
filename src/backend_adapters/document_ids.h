// The id of one stored file version, shared by every document family (projects, workers, resources,
// cases): their versions are read and sent by the document transfer layer.
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct DocumentVersionIdTag;
using DocumentVersionId = TypedId<DocumentVersionIdTag>;

}  // namespace talvaris
