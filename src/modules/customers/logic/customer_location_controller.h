// CustomerLocationController: all sites of the active organization's active customers. Loads them for
// the current context, and adds, updates and deletes sites only while the context is unchanged, the
// person may manage locations and every customer involved belongs to the organization; reloads after
// each change.
//
//   auto locations = ref.read(talvaris::customers::customerLocationControllerProvider.notifier());
//   if (!co_await locations->isLocationInUse(id)) co_await locations->deleteLocation(id);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customer_location.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/stored_write_reload_failed.h"

namespace talvaris::customers {

class CustomerStore;
class CustomerLocationStore;
class LocationUsageGuard;

// A change that was stored, after which the list could not be read again (the list shows its failure).
class CustomerLocationsReloadFailed : public StoredWriteReloadFailed {
 public:
  explicit CustomerLocationsReloadFailed(std::exception_ptr cause);
};

struct CustomerLocationLoadState {
  kit::LoadPhase phase = kit::LoadPhase::idle;
  friend bool operator==(const CustomerLocationLoadState&, const CustomerLocationLoadState&) = default;
  std::string toString() const;
};

class CustomerLocationController : public kit::Notifier<std::vector<CustomerLocation>> {
 public:
  static constexpr CapabilityKey kManageCapability = customers::kLocationsManageCapability;

  CustomerLocationController(std::shared_ptr<const CustomerLocationStore> locations,
                             std::shared_ptr<const CustomerStore> customers,
                             std::shared_ptr<const LocationUsageGuard> guard)
      : locations_(std::move(locations)), customers_(std::move(customers)), guard_(std::move(guard)) {}
  std::vector<CustomerLocation> build() override;

  kit::Future<void> loadLocations();
  std::vector<CustomerLocation> allLocations() const { return all_; }
  CustomerLocationLoadState loadState() const { return loadState_; }

  // Each fails with kit::StateError "Brak aktywnej organizacji w sesji." (no context or capability),
  // "Aktywna organizacja zmieniła się. Spróbuj ponownie.", "Klient nie należy do aktywnej organizacji." or
  // "Nie znaleziono lokalizacji klienta.", or with the store's error; a failed reload after a stored
  // change raises CustomerLocationsReloadFailed, so that callers know the change itself was kept.
  kit::Future<void> addLocation(CustomerLocation location);
  kit::Future<void> updateLocation(CustomerLocation location);
  kit::Future<void> deleteLocation(CustomerLocationId locationId);
  kit::Future<bool> isLocationInUse(CustomerLocationId locationId);

 private:
  using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;
  kit::Future<void> loadForFingerprint(ActiveOrganizationContextFingerprint fingerprint);
  void startLoadSoon(ActiveOrganizationContextFingerprint fingerprint);
  kit::Future<std::vector<CustomerLocation>> readLocations(ActiveOrganizationContextFingerprint fingerprint);
  ActiveOrganizationContextFingerprint requireCapability() const;
  void requireUnchangedFingerprint(const ActiveOrganizationContextFingerprint& fingerprint) const;
  template <class T>
  kit::Future<T> awaitForFingerprint(kit::Future<T> future, ActiveOrganizationContextFingerprint fingerprint);
  kit::Future<void> ensureCustomerInOrganization(CustomerId customerId,
                                                 ActiveOrganizationContextFingerprint fingerprint);
  kit::Future<std::optional<CustomerLocation>> storedLocation(
      CustomerLocationId locationId, ActiveOrganizationContextFingerprint fingerprint);
  kit::Future<void> reloadAfterMutation(ActiveOrganizationContextFingerprint fingerprint);
  void setLoading();
  void publish(kit::LoadPhase phase);

  std::shared_ptr<const CustomerLocationStore> locations_;
  std::shared_ptr<const CustomerStore> customers_;
  std::shared_ptr<const LocationUsageGuard> guard_;
  std::vector<CustomerLocation> all_;
  kit::RequestClock<Fingerprint> clock_;
  CustomerLocationLoadState loadState_;
};

extern const kit::NotifierProvider<CustomerLocationController> customerLocationControllerProvider;
extern const kit::Provider<CustomerLocationLoadState> customerLocationLoadStateProvider;

}  // namespace talvaris::customers
