// ProjectDetailsPage: one project of the active organization (route "/projects/:projectId"): its facts,
// the edit, archive and restore actions, the places of the project's plan and the contributed sections.
// Another organization's project or an id that is not a UUID shows "denied" without any call.
//
//   material::pageRoute([=](BuildContext&) { return make<ProjectDetailsPage>(organizationId, projectId); });
//   projectDetailsPageOrList(a.value("organizationId"), a.value("projectId"));   // from a route
#pragma once

#include <string_view>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris::projects {

class ProjectDetailsPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectDetailsPage(OrganizationId organizationId, ProjectId projectId)
      : organizationId(std::move(organizationId)), projectId(std::move(projectId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationId organizationId;
  const ProjectId projectId;
};

// The page of a project named by outside text (a route, a calendar entry), both texts trimmed: a blank
// project id opens the projects list; a blank organization id names the active organization (none
// active: "denied").
kit::ui::WidgetPtr projectDetailsPageOrList(std::string_view organizationId, std::string_view projectId);

}  // namespace talvaris::projects
