// WorkforceOperationEditor: the one dialog of every assignment and time command (create, update, approve,
// correct, reject, withdraw, archive, restore) over WorkforceOperationDraft. It checks the reader's right at
// every build and before every save (the manage or archive right, or self-service for creating, editing
// and withdrawing own time where the section allows it), sends one command, keeps that request while the
// outcome is unconfirmed ("retrySame" resends it byte for byte), checks that the receipt names the
// editor's worker and organization, and removes itself and its discard question without a result when the
// session or the active organization changes.
//
//   WorkforceEditorOptions options{.command = "approve", .entry = entry};
//   std::optional<bool> saved = co_await showWorkforceTimeEditor(context(), false, scope, workerId,
//                                                                std::move(options));
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_operation_draft.h"
#include "src/modules/workforce/logic/workforce_providers.h"

namespace talvaris::workforce {

class WorkforceOperationEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkforceOperationEditor(WorkforceScope scope, WorkforceOperationInputs inputs, bool allowSelfService)
      : scope(std::move(scope)), inputs(std::move(inputs)), allowSelfService(allowSelfService) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceScope scope;
  const WorkforceOperationInputs inputs;
  const bool allowSelfService;  // always false for assignments
};

// The optional parts of an editor's opening.
struct WorkforceEditorOptions {
  std::optional<WorkforceAssignment> assignment{};
  std::string command = "create";
  std::optional<WorkforceTimeEntry> entry{};
  std::optional<std::string> initialWorkDate{};
  std::optional<WorkTargetRef> target{};
};

// Modal (a tap outside does not close it); true after a confirmed command, false or none otherwise.
kit::Future<std::optional<bool>> showWorkforceTimeEditor(kit::ui::BuildContext& context,
                                                         bool allowSelfService, WorkforceScope scope,
                                                         WorkerId workerId, WorkforceEditorOptions options);
kit::Future<std::optional<bool>> showWorkforceAssignmentEditor(kit::ui::BuildContext& context,
                                                               WorkforceScope scope, WorkerId workerId,
                                                               WorkforceEditorOptions options);

}  // namespace talvaris::workforce
