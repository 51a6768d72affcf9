// The typed id of an organization's stored module configuration snapshot, in the form of src/core/ids.h:
// read once from the command read and sent back as the expected snapshot of a change.
#pragma once

#include "src/core/ids.h"

namespace talvaris {

struct OrganizationConfigurationSnapshotIdTag;

using OrganizationConfigurationSnapshotId = TypedId<OrganizationConfigurationSnapshotIdTag>;

}  // namespace talvaris
