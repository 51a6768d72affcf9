// A customer location store for the tests of screens that show locations: it lists `rows`, finds none by
// id and takes every write without keeping it. A test that reads more derives and overrides.
#pragma once

#include <optional>
#include <vector>

#include "kit/async/future.h"
#include "src/modules/customers/data/customer_location_store.h"

namespace talvaris::customers::testing {

struct ListedLocations : CustomerLocationStore {
  std::vector<CustomerLocation> rows;

  kit::Future<std::vector<CustomerLocation>> getForCustomers(std::vector<CustomerId>) const override {
    return kit::Future<std::vector<CustomerLocation>>::ready(rows);
  }
  kit::Future<std::optional<CustomerLocation>> getById(CustomerLocationId) const override {
    return kit::Future<std::optional<CustomerLocation>>::ready(std::nullopt);
  }
  kit::Future<void> addLocation(CustomerLocation) const override { return kit::Future<void>::ready(); }
  kit::Future<void> updateLocation(CustomerLocation) const override { return kit::Future<void>::ready(); }
  kit::Future<void> deleteLocation(CustomerLocationId) const override { return kit::Future<void>::ready(); }
};

}  // namespace talvaris::customers::testing
