// WorkerEditDialog: creates a worker ("create": search the organization's persons first, pick one or enter
// a new person by name), edits one ("update"), or archives or restores one (a short confirmation). It sends
// one command through WorkforceRepository::command and closes with true. One pending write: an
// unconfirmed outcome locks the form and "Retry the same request" resends the identical request; a definite
// answer drops it. When the session or organization leaves its scope it closes its discard prompt and
// itself without a result.
//
//   std::optional<bool> saved = co_await showWorkerEditDialog(context(), scope, "update", worker, onSaved);
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/modules/workforce/logic/workforce_providers.h"

namespace talvaris::workforce {

using WorkerSaved = std::function<void(const OrganizationWorker&)>;

class WorkerEditDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkerEditDialog(WorkforceScope scope, std::string command, std::optional<OrganizationWorker> worker,
                   WorkerSaved onSaved)
      : scope(std::move(scope)),
        command(std::move(command)),
        worker(std::move(worker)),
        onSaved(std::move(onSaved)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkforceScope scope;
  const std::string command;
  const std::optional<OrganizationWorker> worker;
  const WorkerSaved onSaved;
};

// What the form holds, as the command's payload takes it.
struct WorkerFormValues {
  std::string name;  // trimmed
  std::optional<PartyProjection> selectedParty;
  OrganizationCollaborationType collaborationType = OrganizationCollaborationType::employee;
  std::vector<std::pair<std::string, std::string>> jobs;  // key, display name, in the form's order
  std::string email, phone, employmentForm, startsOn, endsOn, notes;
};
// The payload of a command (empty for archive and restore): the person (picked, new by name, or, for an
// update, new party fields only when the name changed), then the organization's fields.
kit::Json workerCommandPayload(const std::string& command, const WorkerFormValues& values,
                               const std::optional<OrganizationWorker>& worker);

// A custom job's key: "custom_" and 32 hexadecimal digits of a new request id.
std::string newCustomJobKey();

kit::Future<std::optional<bool>> showWorkerEditDialog(kit::ui::BuildContext& context, WorkforceScope scope,
                                                      std::string command,
                                                      std::optional<OrganizationWorker> worker,
                                                      WorkerSaved onSaved);

}  // namespace talvaris::workforce
