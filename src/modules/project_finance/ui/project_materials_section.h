// ProjectMaterialsSection: the project page's "Materials": the project's materials with their required,
// delivered, consumed and available quantities, the shortage and any overrun, filtered to those to purchase
// or with the archived ones, page by page; and "Download purchase list", which reads every page of the
// purchase list and saves it as a CSV file through the native save dialog.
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

// Saves a file the user downloads (bound by the module entry to the native save dialog).
using PurchaseListSaver = std::function<kit::Future<void>(std::string fileName, std::string bytes)>;
// Unbound: StateError "PurchaseListSaver not composed".
extern const kit::Provider<PurchaseListSaver> purchaseListSaverProvider;

class ProjectMaterialsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ProjectMaterialsSection(ProjectScope scope, std::string projectId, bool writable)
      : scope(std::move(scope)), projectId(std::move(projectId)), writable(writable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ProjectScope scope;
  const std::string projectId;
  const bool writable;
};

}  // namespace talvaris::project_finance
