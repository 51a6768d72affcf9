// The organization's due maintenance: every active plan whose next due day is today or earlier, with its
// device, earliest first, computed from the device list and the plans on each context change and retry.
//
//   const MaintenanceDueProjectionState& due = ref.watch(maintenanceDueProjectionProvider);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/notifier_provider.h"
#include "kit/time/date_time.h"
#include "src/modules/devices/logic/device_scoped_read.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/maintenance/model/maintenance_plan.h"
#include "src/platform/platform_context.h"

namespace talvaris {
namespace devices {
class OrganizationDeviceStore;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::maintenance {

class OrganizationMaintenancePlanStore;

struct MaintenanceDueProjectionItem {
  std::shared_ptr<const MaintenancePlan> plan;
  std::shared_ptr<const devices::Device> device;  // none when the device list did not hold it
  friend bool operator==(const MaintenanceDueProjectionItem&, const MaintenanceDueProjectionItem&) = default;
};

using MaintenanceDueProjectionState = kit::ListLoad<MaintenanceDueProjectionItem>;

// The due items among `plans` for `today`, earliest due date first.
std::vector<MaintenanceDueProjectionItem> projectDueMaintenance(const std::vector<devices::Device>& devices,
                                                                const std::vector<MaintenancePlan>& plans,
                                                                const kit::DateTime& now);

class MaintenanceDueProjectionController final : public kit::Notifier<MaintenanceDueProjectionState> {
 public:
  MaintenanceDueProjectionController(std::shared_ptr<const devices::OrganizationDeviceStore> devices,
                                     std::shared_ptr<const OrganizationMaintenancePlanStore> plans,
                                     std::function<kit::DateTime()> now)
      : devices_(std::move(devices)), plans_(std::move(plans)), now_(std::move(now)) {}
  MaintenanceDueProjectionState build() override;
  kit::Future<void> retry();

 private:
  using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;
  static Fingerprint ownerFingerprint(const std::optional<PlatformContext>& context);
  Fingerprint activeFingerprint() const;
  void onContextChanged(const std::optional<PlatformContext>& context);
  kit::Future<void> load(ActiveOrganizationContextFingerprint fingerprint);
  bool isCurrent(kit::RequestClock<>::Ticket number,
                 const ActiveOrganizationContextFingerprint& fingerprint) const;

  std::shared_ptr<const devices::OrganizationDeviceStore> devices_;
  std::shared_ptr<const OrganizationMaintenancePlanStore> plans_;
  std::function<kit::DateTime()> now_;
  kit::RequestClock<> clock_;
};

// The clock of the projection: the system's local now by default.
extern const kit::Provider<std::function<kit::DateTime()>> maintenanceDueNowProvider;
extern const kit::NotifierProvider<MaintenanceDueProjectionController> maintenanceDueProjectionProvider;

}  // namespace talvaris::maintenance
