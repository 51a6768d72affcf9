// The customer and location store adapters and their providers.
#include <algorithm>
#include <unordered_set>

#include "src/core/backend_client_provider.h"
#include "src/modules/customers/data/customer_location_repository.h"
#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/customers/data/customer_repository.h"
#include "src/modules/customers/data/customer_repository_providers.h"
#include "src/modules/customers/data/customer_store.h"

namespace talvaris::customers {

// Adapts the customer and location repositories to the store ports and builds the providers that
// hand the stores out. Nearly all calls go straight to the repository; reading the locations of
// many customers is the exception, as it splits the ids into chunks and merges the answers into
// one ordered list. Each customer store gets a repository of its own over the backend client,
// while the location stores share one repository.
CustomerStore::~CustomerStore() = default;
CustomerLocationStore::~CustomerLocationStore() = default;

kit::Future<std::vector<Customer>> RepositoryCustomerStore::getForCompany(OrganizationId organizationId,
                                                                          bool archived) const {
  return repository_->getForCompany(std::move(organizationId), archived);
}

kit::Future<std::vector<Customer>> RepositoryCustomerStore::getForOrganization(OrganizationId organizationId,
                                                                               bool archived) const {
  return repository_->getForOrganization(std::move(organizationId), archived);
}

kit::Future<std::optional<Customer>> RepositoryCustomerStore::getByIdForOrganization(
    CustomerId customerId, OrganizationId organizationId, bool includeArchived) const {
  return repository_->getByIdForOrganization(std::move(customerId), std::move(organizationId),
                                             includeArchived);
}

kit::Future<std::vector<CustomerLocation>> RepositoryCustomerLocationStore::getForCustomers(
    std::vector<CustomerId> customerIds) const {
  // The coroutine holds its own reference, so the repository outlives the waits below even if the
  // store is destroyed in the meantime.
  auto repository = repository_;
  // The ids have to be distinct across chunks: nothing below removes duplicates, so an id in two
  // chunks would bring its locations in twice. With no chunks the loop is skipped and the result
  // is empty.
  const std::vector<std::vector<CustomerId>> chunks = chunkDistinctIds(customerIds, kCustomerIdsPerRequest);
  std::vector<CustomerLocation> merged;
  for (const std::vector<CustomerId>& chunk : chunks) {
    // The chunks are awaited one after another. If one fails, its exception ends the whole read
    // and the parts merged so far are lost, so a caller never gets a partial list.
    std::vector<CustomerLocation> part = co_await repository->getForCustomers(chunk);
    for (CustomerLocation& location : part) merged.push_back(std::move(location));
  }
  // Newest first across the chunks; each chunk came in that order already.
  std::stable_sort(merged.begin(), merged.end(), [](const CustomerLocation& a, const CustomerLocation& b) {
    // Strictly greater, because the sort needs a strict ordering; equal times keep their chunk
    // order. Chunks with the times 9, 4 and 7, 4 merge to 9, 4, 7, 4 and sort to 9, 7, 4, 4, the
    // first chunk's 4 still ahead.
    return a.createdAt > b.createdAt;
  });
  co_return merged;
}

kit::Future<std::optional<CustomerLocation>> RepositoryCustomerLocationStore::getById(
    CustomerLocationId locationId) const {
  return repository_->getById(std::move(locationId));
}

kit::Future<void> RepositoryCustomerLocationStore::addLocation(CustomerLocation location) const {
  return repository_->addLocation(std::move(location));
}

kit::Future<void> RepositoryCustomerLocationStore::updateLocation(CustomerLocation location) const {
  return repository_->updateLocation(std::move(location));
}

kit::Future<void> RepositoryCustomerLocationStore::deleteLocation(CustomerLocationId locationId) const {
  return repository_->deleteLocation(std::move(locationId));
}

namespace {

std::shared_ptr<const CustomerStore> newCustomerStore(kit::Ref& ref) {
  // The client is watched, not just read, so a changed binding leads to a new store over the new
  // client.
  return std::make_shared<RepositoryCustomerStore>(
      std::make_shared<const CustomerRepository>(ref.watch(backendClientProvider)));
}

std::shared_ptr<const CustomerLocationStore> sharedLocationStore(kit::Ref& ref) {
  return std::make_shared<RepositoryCustomerLocationStore>(ref.watch(customerLocationRepositoryProvider));
}

}  // namespace

const kit::Provider<std::shared_ptr<const CustomerStore>> customerStoreProvider =
    kit::Provider<std::shared_ptr<const CustomerStore>>(newCustomerStore).named("customerStoreProvider");
const kit::Provider<std::shared_ptr<const CustomerStore>> locationsCustomerStoreProvider =
    kit::Provider<std::shared_ptr<const CustomerStore>>(newCustomerStore)
        .named("locationsCustomerStoreProvider");
const kit::Provider<std::shared_ptr<const CustomerStore>> devicesCustomerStoreProvider =
    kit::Provider<std::shared_ptr<const CustomerStore>>(newCustomerStore)
        .named("devicesCustomerStoreProvider");
const kit::Provider<std::shared_ptr<const CustomerLocationStore>> customerLocationStoreProvider =
    kit::Provider<std::shared_ptr<const CustomerLocationStore>>(sharedLocationStore)
        .named("customerLocationStoreProvider");
const kit::Provider<std::shared_ptr<const CustomerLocationStore>> devicesCustomerLocationStoreProvider =
    kit::Provider<std::shared_ptr<const CustomerLocationStore>>(sharedLocationStore)
        .named("devicesCustomerLocationStoreProvider");

}  // namespace talvaris::customers
