// ProjectFinanceSection: the project page's "Project profitability" card: the agreed amount, the cost
// budget, the comparable costs, the result and the remaining budget, why a result is incomplete, the cost
// breakdown, the approved time, and the history of earlier terms ("Load earlier versions" by revision).
// Shows nothing to a person without "projects.finance_view". With the manage right and the editable flag
// (the project is not archived) it offers "Price and budget", which opens the terms editor.
//
//   make<ProjectFinanceSection>(scope, project.projectId, !project.isArchived());
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/modules/project_finance/logic/project_finance_providers.h"

namespace talvaris::project_finance {

class ProjectFinanceSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectFinanceSection(ProjectScope scope, ProjectId projectId, bool editable)
      : scope(std::move(scope)), projectId(std::move(projectId)), editable(editable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
  const ProjectId projectId;
  const bool editable;
};

}  // namespace talvaris::project_finance
