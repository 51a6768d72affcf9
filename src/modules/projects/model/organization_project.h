// OrganizationProject: one project of an organization as the backend sends it, with its customer
// reference. Every project that enters the application passes through OrganizationProject::fromJson, which
// refuses the whole object at the first broken rule (one fixed message per rule, see the .cpp's order).
// Its texts are kit::SharedText and its ids TypedSharedId: read from a reply they keep the reply's bytes,
// so a page of projects costs no copy of its ids, titles and names.
//
//   const auto project = talvaris::projects::OrganizationProject::fromJson(reply);
//   if (project.organizationId != organizationId) throw kit::FormatError("Invalid projects scope");
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/json/shared_text.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/projects/model/project_category.h"
#include "src/modules/projects/model/project_values.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::projects {

struct ProjectCustomerRef {
  CustomerSharedId customerId;
  kit::SharedText displayName;  // as received, not blank after trimming

  // A "revision" may come along: absent, null or an integer above 0, checked and dropped. Anything else:
  // kit::FormatError "Invalid project customer reference".
  static ProjectCustomerRef fromJson(const kit::Json& value);
  friend bool operator==(const ProjectCustomerRef&, const ProjectCustomerRef&) = default;
};

class OrganizationProject {
 public:
  ProjectSharedId projectId;
  OrganizationSharedId organizationId;
  kit::SharedText number;  // as received
  kit::SharedText title;   // as received, at most 240 UTF-16 units
  std::int64_t revision = 1;
  ProjectStatus status = ProjectStatus::planned;
  std::optional<kit::SharedText> description;
  std::optional<kit::SharedText> siteAddress;  // the one-line site address
  std::optional<PostalAddress> siteAddressComponents;
  std::optional<ProjectPurpose> purpose;  // none for older projects
  std::optional<ProjectCategory> categoryRef;
  std::optional<ProjectCustomerRef> customerRef;  // never on an internal project
  std::optional<kit::Date> startsOn;
  std::optional<kit::Date> dueOn;  // not before startsOn
  std::optional<kit::DateTime> archivedAt;
  kit::DateTime createdAt;
  kit::DateTime updatedAt;

  static OrganizationProject fromJson(const kit::Json& value);

  bool isInternal() const { return purpose == ProjectPurpose::internalProject; }
  bool isArchived() const { return archivedAt.has_value(); }

  // The same project whatever its revision: organization and project id decide.
  friend bool operator==(const OrganizationProject& a, const OrganizationProject& b) {
    return a.organizationId == b.organizationId && a.projectId == b.projectId;
  }
};

struct OrganizationProjectHash {
  std::size_t operator()(const OrganizationProject& project) const;
};

}  // namespace talvaris::projects
