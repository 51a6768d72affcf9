// DeviceRepository: customers' devices from the table `devices`. It takes no organization id: the
// backend's row rules decide what a caller sees.
//
//   talvaris::devices::DeviceRepository devices(client);
//   bool used = co_await devices.hasActiveDeviceAtLocation("c-1", "l-1");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/devices/model/device.h"

namespace kit::backend {
class Client;
}

namespace talvaris::devices {

class DeviceRepository {
 public:
  explicit DeviceRepository(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  // Distinct ids; none: no call and an empty list. Unarchived devices, newest first.
  kit::Future<std::vector<Device>> getForCustomers(std::vector<CustomerId> customerIds) const;
  kit::Future<std::vector<Device>> getForCustomersIncludingArchived(
      std::vector<CustomerId> customerIds) const;
  // Nothing also for an archived device.
  kit::Future<std::optional<Device>> getById(DeviceId deviceId) const;
  kit::Future<bool> hasActiveDeviceAtLocation(CustomerId customerId, CustomerLocationId locationId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::devices
