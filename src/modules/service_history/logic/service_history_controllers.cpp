// The service history's read provider and the entry create controller.
#include "src/modules/service_history/logic/service_history_controllers.h"

#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/logic/device_scoped_controller_impl.h"

namespace talvaris {
// Connects the history store and the entry creator to the shared device-scoped controllers, which
// it instantiates for this module's types. Reading goes from the provider's callback straight to
// the store. Creating goes from submit, which builds a command from the scope and the input,
// through the base class's run to the creator, and settleEntryCreate turns the answer into the
// state to publish. Both controllers take device and context from their scope, so each scope has
// its own state.
template class devices::DeviceScopedNotifier<devices::DeviceItemsState<service_history::ServiceHistoryEntry>>;
template class devices::DeviceItemsReadController<service_history::ServiceHistoryEntry>;
}  // namespace talvaris

namespace talvaris::service_history {

namespace {

// Takes the future by value, so the coroutine frame owns it while waiting. An exception from it is
// not caught here and passes on to whoever awaits the outcome.
kit::Future<devices::DeviceScopedWriteOutcome<DeviceServiceHistoryCreateState>> settleEntryCreate(
    kit::Future<CreateServiceHistoryEntryResult> sent) {
  const CreateServiceHistoryEntryResult result = co_await std::move(sent);
  devices::DeviceScopedWriteOutcome<DeviceServiceHistoryCreateState> outcome;
  if (const auto* failure = std::get_if<CreateServiceHistoryEntryFailure>(&result)) {
    // entryId stays empty on a failure, just as failureCode does on a success, so at most one of
    // the two is set.
    outcome.state = {.phase = kit::WritePhase::failure, .failureCode = failure->code};
    // The denial is flagged beside the state as well, apart from other failures: an invalid entry
    // gives a failure phase with denied false.
    outcome.denied = failure->code == WriteOutcome::denied;
  } else {
    // The failure alternative is already ruled out, so std::get finds the success one.
    outcome.state = {.phase = kit::WritePhase::success,
                     .entryId = std::get<CreateServiceHistoryEntrySuccess>(result).entryId};
  }
  co_return outcome;
}

}  // namespace

const kit::NotifierProvider<DeviceServiceHistoryReadController>::Family<
    DeviceServiceHistoryReadScope, devices::DeviceScopeHash<ServiceHistoryReadScopeTag>>
    deviceServiceHistoryReadProvider =
        kit::NotifierProvider<DeviceServiceHistoryReadController>::family<
            DeviceServiceHistoryReadScope, devices::DeviceScopeHash<ServiceHistoryReadScopeTag>>(
            [](kit::Ref& ref, const DeviceServiceHistoryReadScope& scope) {
              std::shared_ptr<const OrganizationServiceHistoryStore> store =
                  ref.watch(organizationServiceHistoryStoreProvider);
              // The callback holds its own shared pointer to the store, so the store lives at
              // least as long as the controller that keeps the callback.
              return std::make_shared<DeviceServiceHistoryReadController>(
                  scope.deviceId(), scope.fingerprint(), devices::kViewCapability,
                  [store](DeviceId deviceId, OrganizationId organizationId) {
                    return store->getForDeviceInOrganization(std::move(deviceId), std::move(organizationId));
                  });
            })
            .named("deviceServiceHistoryReadProvider")
            .autoDispose();

std::string DeviceServiceHistoryCreateState::toString() const {
  // Unset optionals print as null: a success with id h-1 ends in "entryId: h-1, failureCode:
  // null)".
  return std::string("DeviceServiceHistoryCreateState(kit::WritePhase.") + kit::writePhaseName(phase) +
         ", entryId: " + (entryId ? entryId->value() : std::string("null")) + ", failureCode: " +
         (failureCode ? std::string("WriteOutcome.") + std::string(writeOutcomeKey(*failureCode))
                      : std::string("null")) +
         ")";
}

}  // namespace talvaris::service_history

namespace talvaris {
// An explicit instantiation must stand in a namespace that encloses the template's own. The
// service_history namespace does not enclose devices, so it is closed before this line and
// reopened after it.
template class devices::DeviceScopedWriteController<service_history::DeviceServiceHistoryCreateState>;
}  // namespace talvaris

namespace talvaris::service_history {

kit::Future<void> DeviceServiceHistoryCreateController::submit(ServiceHistoryEntryInput input) {
  auto creator = creator_;
  // Organization and device come from the controller's scope, not from the input, so a form cannot
  // direct an entry to another device. The texts are moved out of input and must not be read from
  // it below.
  CreateServiceHistoryEntryCommand command{.organizationId = scopeFingerprint().organizationId,
                                           .deviceId = deviceId(),
                                           .eventType = input.eventType,
                                           .title = std::move(input.title),
                                           .description = std::move(input.description),
                                           .performedBy = std::move(input.performedBy),
                                           .eventAt = input.eventAt,
                                           .deviceStatusAfter = input.deviceStatusAfter};
  // Nothing is sent at this point; run receives the send callback along with the states for saving
  // and for an unavailable backend. The callback captures the creator and the command by value, so
  // it depends neither on this object nor on the input. Each state is built afresh, so saving
  // carries no entry id or failure code from an earlier submit.
  return run({.capability = kServiceHistoryCreateCapability,
              .operation = "service_history.create",
              .outcomeNeedsCapability = true,
              .saving = {.phase = kit::WritePhase::saving},
              .unavailable = {.phase = kit::WritePhase::failure, .failureCode = WriteOutcome::unavailable},
              .send = [creator, command] { return settleEntryCreate(creator->create(command)); }});
}

const kit::NotifierProvider<DeviceServiceHistoryCreateController>::Family<
    DeviceServiceHistoryCreateScope, devices::DeviceScopeHash<ServiceHistoryCreateScopeTag>>
    deviceServiceHistoryCreateProvider =
        kit::NotifierProvider<DeviceServiceHistoryCreateController>::family<
            DeviceServiceHistoryCreateScope, devices::DeviceScopeHash<ServiceHistoryCreateScopeTag>>(
            [](kit::Ref& ref, const DeviceServiceHistoryCreateScope& scope) {
              // The scope supplies the device and the context fingerprint, and the creator is
              // shared, so controllers of different devices differ only in their scope and state.
              return std::make_shared<DeviceServiceHistoryCreateController>(
                  scope, ref.watch(organizationServiceHistoryEntryCreatorProvider));
            })
            .named("deviceServiceHistoryCreateProvider")
            .autoDispose();

}  // namespace talvaris::service_history
