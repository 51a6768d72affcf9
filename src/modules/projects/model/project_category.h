// ProjectCategory: a category an organization made for its projects (at most one per project). It only
// describes a project: it switches on no module and grants no access.
//
//   auto category = talvaris::projects::ProjectCategory::fromJson(reply);   // "Invalid project category"
#pragma once

#include <string>

#include "kit/json/json.h"
#include "kit/json/shared_text.h"
#include "src/core/ids.h"
#include "src/modules/projects/model/project_ids.h"

namespace talvaris::projects {

struct ProjectCategory {
  ProjectCategorySharedId id;
  OrganizationSharedId organizationId;
  kit::SharedText name;  // as received, not blank after trimming, at most 120 UTF-16 units

  // Exactly the rules above plus a revision of at least 1 (checked, not kept); anything else is
  // kit::FormatError "Invalid project category".
  static ProjectCategory fromJson(const kit::Json& value);
  // The same, where an organization id equal to `knownOrganization` (already checked) is not checked again.
  static ProjectCategory fromJson(const kit::Json& value, const OrganizationSharedId& knownOrganization);
  friend bool operator==(const ProjectCategory&, const ProjectCategory&) = default;
};

}  // namespace talvaris::projects
