// ProjectCategory: a category an organization made for its projects (at most one per project). It only
// describes a project: it switches on no module and grants no access.
//
//   auto category = talvaris::projects::ProjectCategory::fromJson(reply);   // "Invalid project category"
#pragma once

#include <string>

#include "kit/json/json.h"
#include "kit/json/shared_text.h"

namespace talvaris::projects {

struct ProjectCategory {
  kit::SharedText id;
  kit::SharedText organizationId;
  kit::SharedText name;  // as received, not blank after trimming, at most 120 UTF-16 units

  // Exactly the rules above plus a revision of at least 1 (checked, not kept); anything else is
  // kit::FormatError "Invalid project category".
  static ProjectCategory fromJson(const kit::Json& value);
  // The same, where an organization id equal to `knownOrganization` (already checked) is not checked again.
  static ProjectCategory fromJson(const kit::Json& value, std::string_view knownOrganization);
  friend bool operator==(const ProjectCategory&, const ProjectCategory&) = default;
};

}  // namespace talvaris::projects
