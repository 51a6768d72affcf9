// Writes one device's maintenance plans: one submission at a time per controller and, across the
// application, per context, device and operation kind ("maintenance.create", ".update", ".deactivate"). It
// opens with "maintenance.manage" (create, update) or "maintenance.deactivate".
//
//   co_await ref.read(maintenancePlanWriteProvider(scope).notifier())->create(fields);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/write_phase.h"
#include "src/core/ids.h"
#include "src/core/write_outcome.h"
#include "src/modules/devices/logic/device_scoped_write.h"
#include "src/modules/maintenance/data/maintenance_plan_writer.h"
#include "src/modules/maintenance/logic/maintenance_plan_fields.h"
#include "src/modules/maintenance/model/maintenance_capabilities.h"

namespace talvaris::maintenance {

enum class MaintenancePlanWriteOperation { create, update, deactivate };

struct MaintenancePlanWriteState {
  kit::WritePhase phase = kit::WritePhase::idle;
  std::optional<MaintenancePlanWriteOperation> operation{};
  std::optional<MaintenancePlanId> planId{};
  std::optional<WriteOutcome> failureCode{};
  friend bool operator==(const MaintenancePlanWriteState&, const MaintenancePlanWriteState&) = default;
  std::string toString() const;
};

struct MaintenancePlanWriteScopeTag {
  static constexpr std::string_view name = "MaintenancePlanWriteScope";
};
using MaintenancePlanWriteScope = devices::DeviceScope<MaintenancePlanWriteScopeTag>;

class MaintenancePlanWriteController final
    : public devices::DeviceScopedWriteController<MaintenancePlanWriteState> {
 public:
  MaintenancePlanWriteController(const MaintenancePlanWriteScope& scope,
                                 std::shared_ptr<const OrganizationMaintenancePlanWriter> writer)
      : DeviceScopedWriteController(scope.deviceId(), scope.fingerprint(),
                                    {maintenance::kManageCapability, maintenance::kDeactivateCapability}),
        writer_(std::move(writer)) {}

  kit::Future<void> create(MaintenancePlanEditableFields fields);
  kit::Future<void> update(MaintenancePlanId planId, MaintenancePlanEditableFields fields);
  kit::Future<void> deactivate(MaintenancePlanId planId);
  // Idle (or denied, or idle without a context) before a new submission; nothing while one runs.
  using DeviceScopedWriteController::reset;
  // What this controller's last submission left, even once its provider holds a newer controller.
  const MaintenancePlanWriteState& current() const { return state(); }

 private:
  std::shared_ptr<const OrganizationMaintenancePlanWriter> writer_;
};

extern const kit::NotifierProvider<MaintenancePlanWriteController>::Family<
    MaintenancePlanWriteScope, devices::DeviceScopeHash<MaintenancePlanWriteScopeTag>>
    maintenancePlanWriteProvider;

// What the plan form shows of a write state: stored, invalid, denied or unavailable.
WriteOutcome mapMaintenancePlanFormResult(const MaintenancePlanWriteState& state);
// What the deactivation dialog shows: stored (a deactivation was), denied or unavailable.
WriteOutcome mapMaintenancePlanDeactivateResult(const MaintenancePlanWriteState& state);

}  // namespace talvaris::maintenance
