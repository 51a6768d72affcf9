// The stand-in's project parts area (areas/project_parts.cpp): what its tests and the screenshot runs set.
//
//   talvaris::localbackend::setProjectPartCadVerdict(backend, "different");   // the next comparisons'
//   verdict
#pragma once

#include <string>

#include "kit/backend/testing/fake_backend.h"

namespace talvaris::localbackend {

// The verdict the next CAD comparisons answer ("match", "different", "blocked", "uncertain"); "match"
// until set.
void setProjectPartCadVerdict(kit::backend::testing::FakeBackend& backend, const std::string& verdict);

}  // namespace talvaris::localbackend
