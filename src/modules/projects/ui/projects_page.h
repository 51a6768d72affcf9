// ProjectsPage: the organization's projects (route "/projects"), one page of at most 50 at a time, with a
// filter card (search, status, due-date range, customer, category, archived) whose draft applies only on
// "Apply filters", forward and backward paging over a stack of cursors, and the add and numbering actions.
// A change of session or organization starts a new list (filters and paging reset); without an active
// organization it shows "denied".
//
//   make<ProjectsPage>()
#pragma once

#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"

namespace talvaris::projects {

class ProjectsPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

// The list of one scope (ProjectsPage keys it by the scope).
class ProjectList final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ProjectList(ProjectScope scope) : scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
};

}  // namespace talvaris::projects
