// CustomerLocationStore: the port over customers' sites, and its adapter over the shared
// CustomerLocationRepository. Customer ids go to the backend in chunks, so a large organization stays
// under the request's address limit; the chunks' rows merge newest first, as one read would give them.
//
//   auto store = ref.read(talvaris::customers::customerLocationStoreProvider);
//   auto sites = co_await store->getForCustomers(customerIds);
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/customers/model/customer_location.h"

namespace talvaris::customers {

class CustomerLocationRepository;

class CustomerLocationStore {
 public:
  virtual ~CustomerLocationStore();
  // Distinct ids; none: no call and an empty list. Newest created first.
  virtual kit::Future<std::vector<CustomerLocation>> getForCustomers(
      std::vector<CustomerId> customerIds) const = 0;
  virtual kit::Future<std::optional<CustomerLocation>> getById(CustomerLocationId locationId) const = 0;
  virtual kit::Future<void> addLocation(CustomerLocation location) const = 0;
  virtual kit::Future<void> updateLocation(CustomerLocation location) const = 0;
  virtual kit::Future<void> deleteLocation(CustomerLocationId locationId) const = 0;
};

// Customer ids per request.
inline constexpr std::size_t kCustomerIdsPerRequest = 100;

// Splits distinct ids into chunks of at most `size`, in their first order.
template <class Id>
std::vector<std::vector<Id>> chunkDistinctIdValues(const std::vector<Id>& ids, std::size_t size) {
  std::vector<std::vector<Id>> chunks;
  std::unordered_set<Id> seen;
  for (const Id& id : ids) {
    if (!seen.insert(id).second) continue;
    if (chunks.empty() || chunks.back().size() >= size) chunks.emplace_back();
    chunks.back().push_back(id);
  }
  return chunks;
}
template <class Tag>
std::vector<std::vector<TypedId<Tag>>> chunkDistinctIds(const std::vector<TypedId<Tag>>& ids,
                                                        std::size_t size) {
  return chunkDistinctIdValues(ids, size);
}

class RepositoryCustomerLocationStore final : public CustomerLocationStore {
 public:
  explicit RepositoryCustomerLocationStore(std::shared_ptr<const CustomerLocationRepository> repository)
      : repository_(std::move(repository)) {}
  kit::Future<std::vector<CustomerLocation>> getForCustomers(
      std::vector<CustomerId> customerIds) const override;
  kit::Future<std::optional<CustomerLocation>> getById(CustomerLocationId locationId) const override;
  kit::Future<void> addLocation(CustomerLocation location) const override;
  kit::Future<void> updateLocation(CustomerLocation location) const override;
  kit::Future<void> deleteLocation(CustomerLocationId locationId) const override;

 private:
  std::shared_ptr<const CustomerLocationRepository> repository_;
};

// Both over the scope's one CustomerLocationRepository.
extern const kit::Provider<std::shared_ptr<const CustomerLocationStore>> customerLocationStoreProvider;
extern const kit::Provider<std::shared_ptr<const CustomerLocationStore>> devicesCustomerLocationStoreProvider;

}  // namespace talvaris::customers
