// What the project areas of the stand-in share: the organization's project row, and one work item of a
// project's work plan as the work plan's readers (and the assigned project's card) expect it.
//
//   items.push(projectWorkItemJson(backend, row));   // a row of "project_work_items"
#pragma once

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

#include <string>

namespace talvaris::localbackend {

inline constexpr const char* kProjectWorkItems = "project_work_items";

// The organization's row of "projects"; 42501 when there is none (not found looks the same).
kit::Json organizationProject(const kit::backend::testing::FakeBackend& backend,
                              const std::string& organization, const std::string& projectId);

kit::Json projectWorkItemJson(const kit::backend::testing::FakeBackend& backend, const kit::Json& row);

}  // namespace talvaris::localbackend
