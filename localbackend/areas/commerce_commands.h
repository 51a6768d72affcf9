// The commands that execute_commerce_command runs once the caller and the step-up grant are checked,
// served by the areas that keep their rows.
//
//   kit::Json next = ownerAccessCommand(backend, parameters, expectedRevision);
#pragma once

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

// "organization.owner_access" (the people area): the next revision of the organization's owner access,
// refused 40001 when the revision or the configuration version moved on.
kit::Json ownerAccessCommand(kit::backend::testing::FakeBackend& backend, const kit::Json& parameters,
                             const kit::Json& expectedRevision);

}  // namespace talvaris::localbackend
