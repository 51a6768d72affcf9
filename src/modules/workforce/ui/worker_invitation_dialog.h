// WorkerInvitationDialog: the owner invites the person behind one worker record into the organization as
// a member, follows the invitation's state, delivers it again, cancels it, prepares a new one after it
// ended, and binds the invitation to the worker record (so that the account accepting it is linked to the
// record). The invitation services do the creating, listing and withdrawing; the dialog decides what is
// proposed and when each is called, and keeps the bind call so that a retry repeats it with the same
// request id, revision and invitation id. Anyone but the owner sees it read-only. It closes itself when the
// session or organization leaves its scope.
//
//   co_await showWorkerInvitationDialog(context(), scope, worker);
#pragma once

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"

namespace talvaris::workforce {

class WorkerInvitationDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkerInvitationDialog(WorkforceScope scope, OrganizationWorker worker)
      : scope(std::move(scope)), worker(std::move(worker)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceScope scope;
  const OrganizationWorker worker;
};

// The relationship proposed for a collaboration type: "collaborator", "subcontractor" for external,
// "employee" otherwise.
std::string invitationRelationshipFor(OrganizationCollaborationType type);

kit::Future<void> showWorkerInvitationDialog(kit::ui::BuildContext& context, WorkforceScope scope,
                                             OrganizationWorker worker);

}  // namespace talvaris::workforce
