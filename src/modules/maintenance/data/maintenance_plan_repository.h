// MaintenancePlanRepository: devices' maintenance plans from the table `maintenance_plans`, active and
// inactive alike, latest due date first.
//
//   talvaris::MaintenancePlanRepository plans(client);
//   std::vector<std::string> devices{"d-1", " d-2 "};
//   auto due = co_await plans.getForDevices(std::move(devices));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/maintenance/model/maintenance_plan.h"

namespace kit::backend {
class Client;
}

namespace talvaris::maintenance {

class MaintenancePlanRepository {
 public:
  explicit MaintenancePlanRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<std::vector<MaintenancePlan>> getForDevice(DeviceId deviceId) const;
  // Ids trimmed, blanks dropped, duplicates removed; none left: no call and an empty list.
  kit::Future<std::vector<MaintenancePlan>> getForDevices(std::vector<DeviceId> deviceIds) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// One instance per provider scope over the bound backend client; without its binding it fails as that port
// does.
extern const kit::Provider<std::shared_ptr<const MaintenancePlanRepository>>
    maintenancePlanRepositoryProvider;

}  // namespace talvaris::maintenance
