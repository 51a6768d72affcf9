// ProjectMaterialsSection: the project page's "Materials": the project's materials page by page with their
// required, delivered, consumed and available quantities, the shortage and any overrun, filtered to those
// to purchase or with the archived ones. Each material opens into its totals, its actions (edit, record a
// delivery or consumption, archive, restore) and its activity (deliveries and consumption, which can be
// corrected, and its revisions), every change made in the material editor; a change reloads every
// materials read. "Download purchase list" reads every page of the purchase list and saves it as a CSV
// file through the native save dialog. The dialogs it opens go when its scope or project changes.
//
//   make<ProjectMaterialsSection>(scope, project.projectId, !project.isArchived());
#pragma once

#include <functional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/modules/project_finance/logic/project_finance_providers.h"

namespace talvaris::project_finance {

// Saves the purchase list's bytes (bound by the module entry to the native save dialog, suggesting
// "purchase-list.csv"); a cancelled dialog saves nothing and is no failure.
using PurchaseListSaver = std::function<kit::Future<void>(std::string bytes)>;
// Unbound: StateError "PurchaseListSaver not composed".
extern const kit::Provider<PurchaseListSaver> projectPurchaseListSaverProvider;

inline constexpr const char* kPurchaseListFileName = "purchase-list.csv";

class ProjectMaterialsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectMaterialsSection(ProjectScope scope, ProjectId projectId, bool editable)
      : scope(std::move(scope)), projectId(std::move(projectId)), editable(editable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
  const ProjectId projectId;
  const bool editable;  // the project is not archived
};

}  // namespace talvaris::project_finance
