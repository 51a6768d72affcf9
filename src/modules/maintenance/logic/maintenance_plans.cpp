// Maintenance plans: the read store, the writer, the per-device controllers and the dialog results.
#include "src/modules/maintenance/logic/maintenance_plans.h"

#include <algorithm>
#include <unordered_set>

#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/devices/data/device_repository_provider.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/devices/logic/device_scoped_controller_impl.h"
#include "src/modules/maintenance/data/maintenance_plan_repository.h"
#include "src/modules/maintenance/model/maintenance_capabilities.h"
#include "src/shared/values/calendar_days.h"

namespace talvaris::maintenance {

namespace {

// Reads maintenance plans for a device or a whole organization and writes them for one device.
// Reads go through a store that first asks the device store which devices the organization has,
// then fetches plans by device id and drops those of other devices. Writes start in a controller
// method, which builds a command; planWrite wraps it for the inherited run, and settlePlanWrite
// turns the writer's result into the controller's state. The map functions near the end translate
// that state for the form and the deactivation dialog. The providers tie these parts together, so
// replacing a store or writer rebuilds what depends on it.
std::string trimmed(const std::string& text) {
  return std::string(kit::text::trim(text));
}

// Trims first and tests for empty afterwards, so text of blanks only becomes none instead of an
// empty string.
std::optional<std::string> trimmedOrNone(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string t = trimmed(*text);
  if (t.empty()) return std::nullopt;
  return t;
}

// The names become part of the operation key built in planWrite, so they must stay distinct: two
// equal names would make two kinds of write share one key.
const char* operationName(MaintenancePlanWriteOperation operation) {
  switch (operation) {
    case MaintenancePlanWriteOperation::create:
      return "create";
    case MaintenancePlanWriteOperation::update:
      return "update";
    case MaintenancePlanWriteOperation::deactivate:
      return "deactivate";
  }
  return "create";
}

// Used for the text of toString only; the mappers compare the codes themselves.
const char* failureName(MaintenancePlanWriteFailureCode code) {
  switch (code) {
    case MaintenancePlanWriteFailureCode::invalidCommand:
      return "invalidCommand";
    case MaintenancePlanWriteFailureCode::denied:
      return "denied";
    case MaintenancePlanWriteFailureCode::unavailable:
      return "unavailable";
  }
  return "unavailable";
}

// Translates the writer's result into the state to publish. It is a coroutine, so the future and
// the operation are passed by value and stay valid across the wait.
kit::Future<devices::DeviceScopedWriteOutcome<MaintenancePlanWriteState>> settlePlanWrite(
    kit::Future<MaintenancePlanWriteResult> sent, MaintenancePlanWriteOperation operation) {
  const MaintenancePlanWriteResult result = co_await std::move(sent);
  devices::DeviceScopedWriteOutcome<MaintenancePlanWriteState> outcome;
  if (const auto* failure = std::get_if<MaintenancePlanWriteFailure>(&result)) {
    outcome.state = {.phase = kit::WritePhase::failure, .operation = operation, .failureCode = failure->code};
    // Marks a refusal for the base controller in addition to the code; an invalid command or an
    // unavailable writer leaves the flag unset.
    outcome.denied = failure->code == MaintenancePlanWriteFailureCode::denied;
  } else {
    // The plan id comes from the writer's answer, so after a create the state names the new plan,
    // whose id the command did not contain.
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
  // The saving and unavailable states carry the operation as well, so the deactivation mapper can
  // tell whose failure it sees. The action is only stored here and runs when send is called.
  return {.capability = operation == MaintenancePlanWriteOperation::deactivate
                            ? maintenance::kDeactivateCapability
                            : maintenance::kManageCapability,
          .operation = std::string("maintenance.") + operationName(operation),
          .saving = {.phase = kit::WritePhase::saving, .operation = operation},
          .unavailable = {.phase = kit::WritePhase::failure,
                          .operation = operation,
                          .failureCode = MaintenancePlanWriteFailureCode::unavailable},
          .send = [action = std::move(action), operation] { return settlePlanWrite(action(), operation); }};
}

}  // namespace

OrganizationMaintenancePlanStore::~OrganizationMaintenancePlanStore() = default;

// Gives one device's plans, or an empty list when the organization does not have the device.
kit::Future<std::vector<MaintenancePlan>>
LegacyDeviceBoundOrganizationMaintenancePlanStore::getForDeviceInOrganization(
    DeviceId deviceId, OrganizationId organizationId) const {
  // Local copies of the shared pointers keep both sources alive in the coroutine's frame, even if
  // this store is released while a read is pending.
  auto devices = devices_;
  auto plans = plans_;
  std::optional<devices::Device> device = co_await devices->getByIdForOrganization(deviceId, organizationId);
  // The plan request below carries no organization, so this lookup is what ties the answer to it.
  // Without the early return, another organization's plans could be read by device id.
  if (!device) co_return std::vector<MaintenancePlan>{};
  std::vector<MaintenancePlan> read = co_await plans->getForDevice(deviceId);
  std::vector<MaintenancePlan> own;
  for (MaintenancePlan& plan : read) {
    // Keeps a plan only if it names the requested device, whatever else the repository returned.
    if (plan.deviceId == deviceId) own.push_back(std::move(plan));
  }
  co_return own;
}

// Collects the plans of the organization's devices in several requests and merges them into one
// list.
kit::Future<std::vector<MaintenancePlan>>
LegacyDeviceBoundOrganizationMaintenancePlanStore::getForOrganization(OrganizationId organizationId) const {
  auto devices = devices_;
  auto plans = plans_;
  std::vector<devices::Device> list = co_await devices->getForOrganization(organizationId, false);
  // With no devices there is nothing to ask for, and no plan request is made.
  if (list.empty()) co_return std::vector<MaintenancePlan>{};
  std::vector<DeviceId> ids;
  for (const devices::Device& device : list) ids.push_back(device.id);
  // A set, because each returned plan is checked against all the organization's devices, not just
  // those of its own chunk.
  const std::unordered_set<DeviceId> asked(ids.begin(), ids.end());
  std::vector<MaintenancePlan> merged;
  // The requests run one after another, since each is awaited before the next chunk is sent. An
  // exception from one leaves the whole read without a result, not with a partial list.
  for (const std::vector<DeviceId>& chunk :
       customers::chunkDistinctIds(ids, kMaintenancePlanDeviceIdsPerRequest)) {
    std::vector<MaintenancePlan> part = co_await plans->getForDevices(chunk);
    for (MaintenancePlan& plan : part) {
      if (asked.contains(plan.deviceId)) merged.push_back(std::move(plan));
    }
  }
  // The source's order across the chunks: latest due date first.
  std::stable_sort(merged.begin(), merged.end(), [](const MaintenancePlan& a, const MaintenancePlan& b) {
    // Appending chunks loses the overall order, so it is restored here. Plans due on 3 May, 9 May
    // and 3 May come out as 9 May and then the two of 3 May, in the order they were read.
    return a.nextDueDate > b.nextDueDate;
  });
  co_return merged;
}

// Exposes the store by its abstract type, so its users do not depend on the device-bound
// implementation. A change in either watched source creates a new store.
const kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanStore>>
    organizationMaintenancePlanStoreProvider =
        kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanStore>>([](kit::Ref& ref) {
          return std::shared_ptr<const OrganizationMaintenancePlanStore>(
              std::make_shared<const LegacyDeviceBoundOrganizationMaintenancePlanStore>(
                  ref.watch(devices::organizationDeviceStoreProvider),
                  ref.watch(maintenancePlanRepositoryProvider)));
        }).named("organizationMaintenancePlanStoreProvider");

// Only the texts are normalized: " Filter " becomes "Filter", a blank title becomes an empty
// string, and the interval and due date are stored as given.
MaintenancePlanEditableFields::MaintenancePlanEditableFields(const std::string& title,
                                                             const std::optional<std::string>& description,
                                                             const std::optional<std::string>& instructions,
                                                             std::int64_t intervalDays,
                                                             kit::DateTime nextDueDate)
    : title(trimmed(title)),
      description(trimmedOrNone(description)),
      instructions(trimmedOrNone(instructions)),
      intervalDays(intervalDays),
      nextDueDate(nextDueDate) {}

// The time of day in now does not matter: 1 March at 08:00 and at 23:00 both give 30 May at 00:00.
kit::DateTime newMaintenancePlanDueDate(const kit::DateTime& now) {
  return localMidnightAfterDays(now, 90);
}

// The leading std::string makes the chain a string concatenation; two character pointers could not
// be added.
std::string MaintenancePlanWriteState::toString() const {
  return std::string("MaintenancePlanWriteState(") + kit::writePhaseName(phase) +
         ", operation: " + (operation ? operationName(*operation) : "null") +
         ", planId: " + (planId ? planId->value() : std::string("null")) +
         ", failureCode: " + (failureCode ? failureName(*failureCode) : "null") + ")";
}

// One controller per device and context fingerprint. It gets the view capability and a loader, and
// does not know the store itself.
const kit::NotifierProvider<MaintenancePlanReadController>::Family<
    MaintenancePlanReadScope, devices::DeviceScopeHash<MaintenancePlanReadScopeTag>>
    maintenancePlanReadProvider =
        kit::NotifierProvider<MaintenancePlanReadController>::family<
            MaintenancePlanReadScope, devices::DeviceScopeHash<MaintenancePlanReadScopeTag>>(
            [](kit::Ref& ref, const MaintenancePlanReadScope& scope) {
              std::shared_ptr<const OrganizationMaintenancePlanStore> store =
                  ref.watch(organizationMaintenancePlanStoreProvider);
              return std::make_shared<MaintenancePlanReadController>(
                  scope.deviceId(), scope.fingerprint(), maintenance::kViewCapability,
                  [store](DeviceId deviceId, OrganizationId organizationId) {
                    // Both ids are the lambda's own copies and can be moved on into the store's
                    // coroutine.
                    return store->getForDeviceInOrganization(std::move(deviceId), std::move(organizationId));
                  });
            })
            .named("maintenancePlanReadProvider")
            .autoDispose();

}  // namespace talvaris::maintenance

namespace talvaris {
// These instantiate the shared templates for plans from the definitions in
// device_scoped_controller_impl.h. They must stand in a namespace that encloses devices, so
// talvaris::maintenance is closed before them and reopened after.
template class devices::DeviceScopedNotifier<devices::DeviceItemsState<maintenance::MaintenancePlan>>;
template class devices::DeviceItemsReadController<maintenance::MaintenancePlan>;
template class devices::DeviceScopedWriteController<maintenance::MaintenancePlanWriteState>;
}  // namespace talvaris

namespace talvaris::maintenance {

// The organization and device come from the controller's scope, not from the caller, so a form
// cannot address another device. The command is complete before run is called, and the lambda owns
// copies of it and of the writer.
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

// Sends the full set of editable fields, not just the changed ones; a description blanked in the
// form arrives as none.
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

// Needs no form values, and through planWrite it asks for a different capability than create and
// update.
kit::Future<void> MaintenancePlanWriteController::deactivate(MaintenancePlanId planId) {
  auto writer = writer_;
  DeactivateMaintenancePlanCommand command{.organizationId = scopeFingerprint().organizationId,
                                           .planId = std::move(planId)};
  return run(planWrite(MaintenancePlanWriteOperation::deactivate,
                       [writer, command] { return writer->deactivate(command); }));
}

// The scope passes on whole to the controller, which takes the device and fingerprint from it.
// Submissions already under way hold their own writer, so a replaced writer does not affect them.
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

// Reduces a write state to what the form can show, whichever operation produced it.
MaintenancePlanFormSubmitResult mapMaintenancePlanFormResult(const MaintenancePlanWriteState& state) {
  switch (state.phase) {
    case kit::WritePhase::success:
      return MaintenancePlanFormSubmitResult::success;
    case kit::WritePhase::denied:
      return MaintenancePlanFormSubmitResult::denied;
    case kit::WritePhase::failure:
      // Comparing an optional with a code is false when it is empty, so a failure without a code
      // falls through to unavailable.
      if (state.failureCode == MaintenancePlanWriteFailureCode::invalidCommand)
        return MaintenancePlanFormSubmitResult::invalid;
      if (state.failureCode == MaintenancePlanWriteFailureCode::denied)
        return MaintenancePlanFormSubmitResult::denied;
      return MaintenancePlanFormSubmitResult::unavailable;
    // Without a finished submission the answer is unavailable, so success is never shown early.
    case kit::WritePhase::idle:
    case kit::WritePhase::saving:
      break;
  }
  return MaintenancePlanFormSubmitResult::unavailable;
}

// The state is shared by all three operations, so this mapping also checks which one it belongs
// to.
MaintenancePlanDeactivateSubmitResult mapMaintenancePlanDeactivateResult(
    const MaintenancePlanWriteState& state) {
  const bool deactivation = state.operation == MaintenancePlanWriteOperation::deactivate;
  // A success with operation update does not pass here and ends as unavailable.
  if (state.phase == kit::WritePhase::success && deactivation)
    return MaintenancePlanDeactivateSubmitResult::success;
  if (state.phase == kit::WritePhase::denied) return MaintenancePlanDeactivateSubmitResult::denied;
  // A denied create ends as unavailable for the same reason, while an invalid command has no
  // result of its own in this dialog.
  if (state.phase == kit::WritePhase::failure && deactivation &&
      state.failureCode == MaintenancePlanWriteFailureCode::denied) {
    return MaintenancePlanDeactivateSubmitResult::denied;
  }
  return MaintenancePlanDeactivateSubmitResult::unavailable;
}

}  // namespace talvaris::maintenance
