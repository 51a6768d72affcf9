// CustomerLocationRepository: customers' sites in the table `customer_locations`. It takes no organization
// id: which rows a caller may read or change is the backend's row rule.
//
//   talvaris::customers::CustomerLocationRepository locations(client);
//   co_await locations.updateLocation(edited);  // StateError "Location update not confirmed" when stale
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/customers/model/customer_location.h"

namespace kit::backend {
class Client;
}

namespace talvaris::customers {

class CustomerLocationRepository {
 public:
  explicit CustomerLocationRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  // Distinct ids; none: no call and an empty list. Newest first.
  kit::Future<std::vector<CustomerLocation>> getForCustomers(std::vector<CustomerId> customerIds) const;
  kit::Future<std::optional<CustomerLocation>> getById(CustomerLocationId locationId) const;
  kit::Future<void> addLocation(CustomerLocation location) const;
  // Optimistic on the location's last-seen updatedAt: the changed row must come back, else nothing was
  // written and the update fails with the StateError "Location update not confirmed".
  kit::Future<void> updateLocation(CustomerLocation location) const;
  // A hard delete.
  kit::Future<void> deleteLocation(CustomerLocationId locationId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::customers
