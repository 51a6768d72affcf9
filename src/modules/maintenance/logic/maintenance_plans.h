// Maintenance plans of the organization's devices: the read store (only devices the organization sees and
// has not archived; their ids sent 100 per request), the writer's port
// (data/maintenance_plan_writer.h), the per-device read and write controllers, and the mapping of a write
// state to what the plan dialogs show.
//
//   auto plans = co_await store->getForOrganization("org-1");
//   co_await ref.read(maintenancePlanWriteProvider(scope).notifier())->create(fields);
//   MaintenancePlanFormSubmitResult shown =
//   mapMaintenancePlanFormResult(ref.read(maintenancePlanWriteProvider(scope)));
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/write_phase.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"
#include "src/modules/devices/logic/device_scoped_write.h"
#include "src/modules/maintenance/data/maintenance_plan_writer.h"
#include "src/modules/maintenance/model/maintenance_capabilities.h"
#include "src/modules/maintenance/model/maintenance_plan.h"

namespace talvaris {
namespace devices {
class OrganizationDeviceStore;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::maintenance {

class MaintenancePlanRepository;

inline constexpr std::size_t kMaintenancePlanDeviceIdsPerRequest = 100;

class OrganizationMaintenancePlanStore {
 public:
  virtual ~OrganizationMaintenancePlanStore();
  virtual kit::Future<std::vector<MaintenancePlan>> getForDeviceInOrganization(
      DeviceId deviceId, OrganizationId organizationId) const = 0;
  virtual kit::Future<std::vector<MaintenancePlan>> getForOrganization(
      OrganizationId organizationId) const = 0;
};

class LegacyDeviceBoundOrganizationMaintenancePlanStore final : public OrganizationMaintenancePlanStore {
 public:
  LegacyDeviceBoundOrganizationMaintenancePlanStore(
      std::shared_ptr<const devices::OrganizationDeviceStore> devices,
      std::shared_ptr<const MaintenancePlanRepository> plans)
      : devices_(std::move(devices)), plans_(std::move(plans)) {}
  // Both: only plans of the asked devices, latest due date first.
  kit::Future<std::vector<MaintenancePlan>> getForDeviceInOrganization(
      DeviceId deviceId, OrganizationId organizationId) const override;
  kit::Future<std::vector<MaintenancePlan>> getForOrganization(OrganizationId organizationId) const override;

 private:
  std::shared_ptr<const devices::OrganizationDeviceStore> devices_;
  std::shared_ptr<const MaintenancePlanRepository> plans_;
};

extern const kit::Provider<std::shared_ptr<const OrganizationMaintenancePlanStore>>
    organizationMaintenancePlanStoreProvider;

// The plan form's values: texts trimmed, blank description and instructions none.
struct MaintenancePlanEditableFields {
  MaintenancePlanEditableFields(const std::string& title, const std::optional<std::string>& description,
                                const std::optional<std::string>& instructions, std::int64_t intervalDays,
                                kit::DateTime nextDueDate);
  std::string title;
  std::optional<std::string> description;
  std::optional<std::string> instructions;
  std::int64_t intervalDays;
  kit::DateTime nextDueDate;
  friend bool operator==(const MaintenancePlanEditableFields&,
                         const MaintenancePlanEditableFields&) = default;
};

// A new plan's first due date: local midnight 90 calendar days after today's local date.
kit::DateTime newMaintenancePlanDueDate(const kit::DateTime& now);

enum class MaintenancePlanWriteOperation { create, update, deactivate };

struct MaintenancePlanWriteState {
  kit::WritePhase phase = kit::WritePhase::idle;
  std::optional<MaintenancePlanWriteOperation> operation{};
  std::optional<MaintenancePlanId> planId{};
  std::optional<MaintenancePlanWriteFailureCode> failureCode{};
  friend bool operator==(const MaintenancePlanWriteState&, const MaintenancePlanWriteState&) = default;
  std::string toString() const;
};

struct MaintenancePlanReadScopeTag {
  static constexpr std::string_view name = "MaintenancePlanReadScope.device";
};
struct MaintenancePlanWriteScopeTag {
  static constexpr std::string_view name = "MaintenancePlanWriteScope";
};
using MaintenancePlanReadScope = devices::DeviceScope<MaintenancePlanReadScopeTag>;
using MaintenancePlanWriteScope = devices::DeviceScope<MaintenancePlanWriteScopeTag>;
using MaintenancePlanViewState = devices::DeviceItemsState<MaintenancePlan>;
using MaintenancePlanReadController = devices::DeviceItemsReadController<MaintenancePlan>;

// Reads with "maintenance.view".
extern const kit::NotifierProvider<MaintenancePlanReadController>::Family<
    MaintenancePlanReadScope, devices::DeviceScopeHash<MaintenancePlanReadScopeTag>>
    maintenancePlanReadProvider;

// Writes one device's plans: one submission at a time per controller and, across the application, per
// context, device and operation kind ("maintenance.create", ".update", ".deactivate"). It opens with
// "maintenance.manage" (create, update) or "maintenance.deactivate".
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

enum class MaintenancePlanFormSubmitResult { success, invalid, denied, unavailable };
enum class MaintenancePlanDeactivateSubmitResult { success, denied, unavailable };

MaintenancePlanFormSubmitResult mapMaintenancePlanFormResult(const MaintenancePlanWriteState& state);
MaintenancePlanDeactivateSubmitResult mapMaintenancePlanDeactivateResult(
    const MaintenancePlanWriteState& state);

}  // namespace talvaris::maintenance
