// ProjectDetailsPage: one project of the active organization (route "/projects/:projectId"): its facts,
// the edit, archive and restore actions, the places of the project's plan and the contributed sections.
// Another organization's project or an id that is not a UUID shows "denied" without any call.
//
//   material::pageRoute([=](BuildContext&) { return make<ProjectDetailsPage>(organizationId, projectId); });
#pragma once

#include <string>

#include "kit/ui/consumer.h"

namespace talvaris::projects {

class ProjectDetailsPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectDetailsPage(std::string organizationId, std::string projectId)
      : organizationId(std::move(organizationId)), projectId(std::move(projectId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string organizationId;
  const std::string projectId;
};

}  // namespace talvaris::projects
