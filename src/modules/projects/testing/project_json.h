// Test-only: the ids and JSON of valid demo projects of one test organization.
//
//   kit::Json reply = talvaris::projects::testing::projectJson(1);   // a customer order of kOrg
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/projects/data/project_store.h"

namespace talvaris::projects::testing {

inline constexpr const char* kOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
inline constexpr const char* kOtherOrg = "6c2a1d3b-8e4f-4b72-8d9c-3f5a7b9e1d02";
inline constexpr const char* kCustomer = "c7a1e3f5-2b4d-4f6a-8c0e-1d3f5a7b9c01";
inline constexpr const char* kCategory = "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d";

// A project id that differs by its last digits ("...000000000007").
inline std::string projectUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0f3e2d1c-4b5a-4c6d-9e8f-%012d", n);
  return text;
}

// The ids above as the typed ids the stores and keys take.
inline OrganizationId orgIdOf(const std::string& org = kOrg) {
  return OrganizationId::require(org);
}
inline ProjectId projectIdOf(int n) {
  return ProjectId::require(projectUuidOf(n));
}

// A valid customer-order project of kOrg.
inline kit::Json projectJson(int n, const std::string& org = kOrg) {
  return kit::Json{{"schemaVersion", 1},
                   {"projectId", projectUuidOf(n)},
                   {"organizationId", org},
                   {"number", "R-" + std::to_string(n)},
                   {"title", "Hala " + std::to_string(n)},
                   {"revision", 3},
                   {"status", "in_progress"},
                   {"description", nullptr},
                   {"purpose", "customer_order"},
                   {"customerRef", kit::Json{{"customerId", kCustomer}, {"displayName", "Firma Kowalski"}}},
                   {"startsOn", "2025-05-10"},
                   {"dueOn", "2025-06-30"},
                   {"archivedAt", nullptr},
                   {"createdAt", "2025-05-01T08:00:00Z"},
                   {"updatedAt", "2025-05-02T09:30:00Z"}};
}

inline OrganizationProject projectOf(int n, const std::string& org = kOrg) {
  return OrganizationProject::fromJson(projectJson(n, org));
}

inline ProjectPageResult pageOf(std::vector<OrganizationProject> projects,
                                std::optional<std::string> cursor = std::nullopt) {
  return ProjectPageResult{.projects = std::move(projects),
                           .nextCursor = cursor ? ProjectId::from(*cursor) : std::nullopt};
}

}  // namespace talvaris::projects::testing
