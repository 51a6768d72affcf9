// The wire shapes the project areas of the stand-in share: one work item of a project's work plan as the
// work plan's readers (and the assigned project's card) expect it.
//
//   items.push(projectWorkItemJson(backend, row));   // a row of "project_work_items"
#pragma once

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

inline constexpr const char* kProjectWorkItems = "project_work_items";

kit::Json projectWorkItemJson(const kit::backend::testing::FakeBackend& backend, const kit::Json& row);

}  // namespace talvaris::localbackend
