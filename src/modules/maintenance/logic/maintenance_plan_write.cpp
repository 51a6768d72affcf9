// One device's plan writes and what the plan dialogs show of them.
#include "src/modules/maintenance/logic/maintenance_plan_write.h"

#include "src/modules/devices/logic/device_scoped_controller_impl.h"

namespace talvaris::maintenance {

namespace {

// Turns create, update and deactivate calls into commands for the plan writer and reports how they
// went as one state value. The controller methods take the organization from their scope, build a
// command and hand it, wrapped by planWrite, to the inherited run. Once sent, settlePlanWrite
// awaits the writer's result and translates it into a success or failure state. The two map
// functions reduce such a state to the outcome a dialog shows.
const char* operationName(MaintenancePlanWriteOperation operation) {
  switch (operation) {
    case MaintenancePlanWriteOperation::create:
      return "create";
    case MaintenancePlanWriteOperation::update:
      return "update";
    case MaintenancePlanWriteOperation::deactivate:
      return "deactivate";
  }
  // Reached only by a value outside the enumerators; a new operation needs its own case, or it
  // would share the key of create.
  return "create";
}

// Both parameters are taken by value, so they live in the coroutine's frame while it is suspended.
kit::Future<devices::DeviceScopedWriteOutcome<MaintenancePlanWriteState>> settlePlanWrite(
    kit::Future<MaintenancePlanWriteResult> sent, MaintenancePlanWriteOperation operation) {
  const MaintenancePlanWriteResult result = co_await std::move(sent);
  devices::DeviceScopedWriteOutcome<MaintenancePlanWriteState> outcome;
  if (const auto* failure = std::get_if<MaintenancePlanWriteFailure>(&result)) {
    outcome.state = {.phase = kit::WritePhase::failure, .operation = operation, .failureCode = failure->code};
    // A refusal by the writer keeps the phase at failure and is told by its code and this flag,
    // which is why the mappers below test for denial in two forms.
    outcome.denied = failure->code == WriteOutcome::denied;
  } else {
    outcome.state = {.phase = kit::WritePhase::success,
                     .operation = operation,
                     .planId = std::get<MaintenancePlanWriteSuccess>(result).planId};
  }
  co_return outcome;
}

// Create and update need "maintenance.manage", deactivate "maintenance.deactivate"; the key is per device
// and kind of operation, not per plan.
devices::DeviceScopedWrite<MaintenancePlanWriteState> planWrite(
    MaintenancePlanWriteOperation operation,
    std::function<kit::Future<MaintenancePlanWriteResult>()> action) {
  // Building this sends nothing: action runs when send is called, and its future goes straight to
  // settlePlanWrite.
  return {.capability = operation == MaintenancePlanWriteOperation::deactivate
                            ? maintenance::kDeactivateCapability
                            : maintenance::kManageCapability,
          .operation = std::string("maintenance.") + operationName(operation),
          .saving = {.phase = kit::WritePhase::saving, .operation = operation},
          .unavailable = {.phase = kit::WritePhase::failure,
                          .operation = operation,
                          .failureCode = WriteOutcome::unavailable},
          .send = [action = std::move(action), operation] { return settlePlanWrite(action(), operation); }};
}

}  // namespace

// Absent values print as the word null, so an idle state without an operation still shows all four
// parts.
std::string MaintenancePlanWriteState::toString() const {
  return std::string("MaintenancePlanWriteState(") + kit::writePhaseName(phase) +
         ", operation: " + (operation ? operationName(*operation) : "null") +
         ", planId: " + (planId ? planId->value() : std::string("null")) + ", failureCode: " +
         (failureCode ? std::string(writeOutcomeKey(*failureCode)) : std::string("null")) + ")";
}

}  // namespace talvaris::maintenance

namespace talvaris {
// Needs the member definitions from device_scoped_controller_impl.h, and a namespace enclosing
// devices, hence the break in talvaris::maintenance.
template class devices::DeviceScopedWriteController<maintenance::MaintenancePlanWriteState>;
}  // namespace talvaris

namespace talvaris::maintenance {

// The lambda captures copies of the writer and the command, not this, so sending does not depend
// on the controller still existing.
kit::Future<void> MaintenancePlanWriteController::create(MaintenancePlanEditableFields fields) {
  auto writer = writer_;
  CreateMaintenancePlanCommand command{.organizationId = scopeFingerprint().organizationId,
                                       .deviceId = deviceId(),
                                       .title = fields.title,
                                       .description = fields.description,
                                       .instructions = fields.instructions,
                                       .intervalDays = fields.intervalDays,
                                       .nextDueDate = fields.nextDueDate};
  return run(planWrite(MaintenancePlanWriteOperation::create,
                       [writer, command] { return writer->create(command); }));
}

// The command names the organization and the plan but not the device, which is known only to the
// controller's scope.
kit::Future<void> MaintenancePlanWriteController::update(MaintenancePlanId planId,
                                                         MaintenancePlanEditableFields fields) {
  auto writer = writer_;
  UpdateMaintenancePlanCommand command{.organizationId = scopeFingerprint().organizationId,
                                       .planId = std::move(planId),
                                       .title = fields.title,
                                       .description = fields.description,
                                       .instructions = fields.instructions,
                                       .intervalDays = fields.intervalDays,
                                       .nextDueDate = fields.nextDueDate};
  return run(planWrite(MaintenancePlanWriteOperation::update,
                       [writer, command] { return writer->update(command); }));
}

kit::Future<void> MaintenancePlanWriteController::deactivate(MaintenancePlanId planId) {
  auto writer = writer_;
  DeactivateMaintenancePlanCommand command{.organizationId = scopeFingerprint().organizationId,
                                           .planId = std::move(planId)};
  return run(planWrite(MaintenancePlanWriteOperation::deactivate,
                       [writer, command] { return writer->deactivate(command); }));
}

// Watching the writer provider means a new writer brings a new controller, whose state starts
// afresh.
const kit::NotifierProvider<MaintenancePlanWriteController>::Family<
    MaintenancePlanWriteScope, devices::DeviceScopeHash<MaintenancePlanWriteScopeTag>>
    maintenancePlanWriteProvider =
        kit::NotifierProvider<MaintenancePlanWriteController>::family<
            MaintenancePlanWriteScope, devices::DeviceScopeHash<MaintenancePlanWriteScopeTag>>(
            [](kit::Ref& ref, const MaintenancePlanWriteScope& scope) {
              return std::make_shared<MaintenancePlanWriteController>(
                  scope, ref.watch(organizationMaintenancePlanWriterProvider));
            })
            .named("maintenancePlanWriteProvider")
            .autoDispose();

// Does not look at the operation, so a stored deactivation would count as stored here too.
WriteOutcome mapMaintenancePlanFormResult(const MaintenancePlanWriteState& state) {
  switch (state.phase) {
    case kit::WritePhase::success:
      return WriteOutcome::stored;
    case kit::WritePhase::denied:
      return WriteOutcome::denied;
    case kit::WritePhase::failure:
      // An empty failureCode equals neither value, so the dereference is reached only when a code
      // is present.
      if (state.failureCode == WriteOutcome::invalid || state.failureCode == WriteOutcome::denied)
        return *state.failureCode;
      return WriteOutcome::unavailable;
    // No result exists yet in these phases, and the form is told unavailable rather than stored.
    case kit::WritePhase::idle:
    case kit::WritePhase::saving:
      break;
  }
  return WriteOutcome::unavailable;
}

// Stricter than the form mapping: a success left by create or update gives unavailable, since no
// plan was deactivated.
WriteOutcome mapMaintenancePlanDeactivateResult(const MaintenancePlanWriteState& state) {
  const bool deactivation = state.operation == MaintenancePlanWriteOperation::deactivate;
  if (state.phase == kit::WritePhase::success && deactivation) return WriteOutcome::stored;
  if (state.phase == kit::WritePhase::denied) return WriteOutcome::denied;
  // The phase denied counts for any operation, but a denied failure counts only if the
  // deactivation itself was refused.
  if (state.phase == kit::WritePhase::failure && deactivation && state.failureCode == WriteOutcome::denied)
    return WriteOutcome::denied;
  return WriteOutcome::unavailable;
}

}  // namespace talvaris::maintenance
