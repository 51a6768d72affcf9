// ProjectCustomerShareSection: whether a customer-order project shows in its customer's portal, and the
// title the customer sees (only the number and that title are shared). One pending save: a definite
// refusal (40001, 42501, 22023) drops it and hides the form until the share is read again; any other
// failure keeps it, locked, and the retry resends the same revisions, flag, title and request id.
//
//   make<ProjectCustomerShareSection>(project, scope)   // keyed by (scope, project id, revision) by the
//   caller
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/organization_project.h"

namespace talvaris::projects {

class ProjectCustomerShareSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectCustomerShareSection(OrganizationProject project, ProjectScope scope)
      : project(std::move(project)), scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationProject project;
  const ProjectScope scope;
};

}  // namespace talvaris::projects
