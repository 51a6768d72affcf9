// CustomerPortalReadRepository: what a customer sees of an organization in the portal, through the seven
// get_customer_portal_ RPCs, each scoped by organization and customer (and device).
//
//   talvaris::customer_portal::CustomerPortalReadRepository portal(client);
//   auto devices = co_await portal.getDevices("org-1", "c-1");
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/customer_portal/model/customer_maintenance_schedule_item.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/model/customer_location.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/service_history/model/service_history_entry.h"

namespace kit::backend {
class Client;
}

namespace talvaris::customer_portal {

// The backend refused a portal read as unauthorized (42501, PGRST301).
class CustomerPortalReadDeniedException : public std::exception {
 public:
  const char* what() const noexcept override { return "CustomerPortalReadDeniedException"; }
};

// Ids are trimmed; a blank one is a KernelArgumentError naming it with "ID cannot be empty.", before any
// call (the device id first, then the organization, then the customer). A reply that is not a list reads
// as empty; elements must be objects and are read strictly. Other errors pass unchanged.
class CustomerPortalReadRepository {
 public:
  explicit CustomerPortalReadRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<std::optional<customers::Customer>> getCustomer(OrganizationId organizationId,
                                                              CustomerId customerId) const;
  kit::Future<std::vector<devices::Device>> getDevices(OrganizationId organizationId,
                                                       CustomerId customerId) const;
  kit::Future<std::optional<devices::Device>> getDevice(OrganizationId organizationId, CustomerId customerId,
                                                        DeviceId deviceId) const;
  // Portal locations never carry a structured address.
  kit::Future<std::vector<customers::CustomerLocation>> getLocations(OrganizationId organizationId,
                                                                     CustomerId customerId) const;
  kit::Future<std::vector<CustomerMaintenanceScheduleItem>> getMaintenanceSchedule(
      OrganizationId organizationId, CustomerId customerId) const;
  kit::Future<std::vector<CustomerMaintenanceScheduleItem>> getDeviceMaintenanceSchedule(
      OrganizationId organizationId, CustomerId customerId, DeviceId deviceId) const;
  kit::Future<std::vector<service_history::ServiceHistoryEntry>> getDeviceServiceHistory(
      OrganizationId organizationId, CustomerId customerId, DeviceId deviceId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::customer_portal
