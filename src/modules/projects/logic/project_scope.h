// The projects module's scope guard: ProjectScope is the shared scope record (epoch and snapshot,
// src/organizations/scope_record.h); scopeRecordIsCurrent is the test every project loader, screen and
// dialog runs before it publishes. Modules built on projects use the same record and test.
//
//   const ProjectScope scope = talvaris::watchScopeRecord(ref);
//   if (!talvaris::scopeRecordIsCurrent(ref, scope)) return;   // after every await
#pragma once

#include <optional>

#include "src/core/ids.h"
#include "src/organizations/scope_record.h"

namespace talvaris::projects {

using ProjectScope = ScopeRecord;
using ProjectScopeHash = ScopeRecordHash;

// The scope's organization; none for a scope without one (signed out, no active organization).
inline std::optional<OrganizationId> projectScopeOrganization(const ProjectScope& scope) {
  const OrganizationId* id = scope.organization();
  if (!id) return std::nullopt;
  return *id;
}

}  // namespace talvaris::projects
