// WorkforcePage: the workforce module's page ("/employees"). By the acting person's capabilities it shows
// the organization's worker list (WorkerList) or only the signed-in worker's own page (WorkforceSelfPage).
// The list shows one page of workers at a time with paging over a stack of cursors, a filter for archived
// workers, and per worker its state, collaboration type, job functions, notes and the actions the person
// may take: open, edit, archive or restore, and (for the owner) the invitation. A change of session or
// organization starts a new list (filter and paging reset).
//
//   make<WorkforcePage>()
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/workforce_ids.h"

namespace talvaris::workforce {

class WorkforcePage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

// The list of one scope (WorkforcePage keys it by the scope).
class WorkerList final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit WorkerList(WorkforceScope scope) : scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceScope scope;
};

// The full page of one worker of the active organization: the role card read for the scope and shown in
// WorkerRoleCardView, or a loading or failure page. Opened for another organization (or none) or with a
// malformed worker id it shows "denied" and reads nothing.
class WorkerDetailsPage final : public kit::ui::ConsumerWidget {
 public:
  WorkerDetailsPage(OrganizationId organizationId, WorkerId workerId, bool documentsInitiallyExpanded = false)
      : organizationId(std::move(organizationId)),
        workerId(std::move(workerId)),
        documentsInitiallyExpanded(documentsInitiallyExpanded) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const OrganizationId organizationId;
  const WorkerId workerId;
  const bool documentsInitiallyExpanded;
};

// The signed-in worker's own role card; "empty" when the person is no worker of the organization.
class WorkforceSelfPage final : public kit::ui::ConsumerWidget {
 public:
  explicit WorkforceSelfPage(WorkforceScope scope) : scope(std::move(scope)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkforceScope scope;
};

}  // namespace talvaris::workforce
