// WorkerAccountIdentitySection: the worker page's account part ("worker_account_identity", account slot,
// order 200): the identity verification of the worker's person card and, while no account is linked, its
// profile-link custody panel; read-only for an archived worker or a reader who may not write workforce
// records.
//
//   make<WorkerAccountIdentitySection>(worker, scope, onChanged);
#pragma once

#include <functional>

#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/organization_worker.h"
#include "src/modules/workforce/ui/worker_details_sections.h"

namespace talvaris::workforce {

class WorkerAccountIdentitySection final : public kit::ui::ConsumerWidget {
 public:
  WorkerAccountIdentitySection(OrganizationWorker worker, WorkforceScope scope,
                               std::function<void()> onChanged)
      : worker(std::move(worker)), scope(std::move(scope)), onChanged(std::move(onChanged)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const OrganizationWorker worker;
  const WorkforceScope scope;
  const std::function<void()> onChanged;
};

// The contribution of the section to the worker page.
WorkerDetailsSection workerAccountIdentitySection();

}  // namespace talvaris::workforce
