// ProjectEditDialog: creates, edits, archives or restores one project ("create", "update", "archive",
// "restore"; the last two show a short confirmation). It validates the form, sends one command through
// ProjectStore::command and closes with the saved project. One pending write: an unconfirmed outcome
// locks the form and "Check save again" resends the identical request; a definite answer drops it. It
// listens to the session and the active organization and, when either leaves its scope, closes its date
// picker, its discard confirmation and itself without a result.
//
//   std::optional<OrganizationProject> saved = co_await showProjectEditDialog(context(), scope, project,
//   "update");
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/organization_project.h"

namespace talvaris {
class PostalAddressDraft;
}

namespace talvaris::projects {

class ProjectEditDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectEditDialog(ProjectScope scope, std::optional<OrganizationProject> project, std::string command)
      : scope(std::move(scope)), project(std::move(project)), command(std::move(command)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
  const std::optional<OrganizationProject> project;
  const std::string command;
};

// The form's values as the command's payload; keys in the wire order, only the changed category and
// customer of an existing project, "siteAddressComponents" only when the draft or the project has one.
struct ProjectFormValues {
  std::optional<std::string> manualNumber;  // create with a manual policy only
  std::string title;
  std::string description;
  ProjectStatus status = ProjectStatus::planned;
  std::optional<ProjectPurpose> purpose;
  std::optional<std::string> siteAddress;
  std::optional<PostalAddress> siteAddressComponents;
  std::optional<ProjectCategory> category;
  std::optional<ProjectCustomerRef> customer;
  std::optional<kit::Date> startsOn;
  std::optional<kit::Date> dueOn;
};
kit::Json projectCommandPayload(const ProjectFormValues& values,
                                const std::optional<OrganizationProject>& project,
                                const std::string& command);

kit::Future<std::optional<OrganizationProject>> showProjectEditDialog(
    kit::ui::BuildContext& context, ProjectScope scope, std::optional<OrganizationProject> project,
    std::string command);

}  // namespace talvaris::projects
