// ProjectCategoryField: the drop-down that picks a project's category from the organization's list ("none"
// first; a chosen category missing from the list stays shown), with, where allowed, a button that creates
// a new category in a small dialog (one pending create: an unconfirmed outcome resends the same name and
// request id; a definite answer lets the user change the name and sends a new request).
//
//   make<ProjectCategoryField>(ProjectCategoryFieldOptions{.scope = scope, .value = category_,
//       .onChanged = [this](std::optional<ProjectCategory> c) { ... }, .enabled = true, .allowCreate =
//       true});
#pragma once

#include <functional>
#include <optional>

#include "kit/ui/consumer.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/projects/model/project_category.h"

namespace talvaris::projects {

struct ProjectCategoryFieldOptions {
  ProjectScope scope;
  std::optional<ProjectCategory> value{};
  std::function<void(std::optional<ProjectCategory>)> onChanged{};
  bool enabled = true;
  bool allowCreate = false;  // the edit dialog offers creation, the list filter does not
};

class ProjectCategoryField final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ProjectCategoryField(ProjectCategoryFieldOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectCategoryFieldOptions options;
};

}  // namespace talvaris::projects
