// CustomerController: the customers workspace's list for the active organization context: loads it
// once the person may view customers, switches between active and archived customers, filters by a
// search text, and drops every result of an outdated load or context.
//
//   auto controller = ref.read(talvaris::customers::customerControllerProvider.notifier());
//   controller->search("nowak");                         // no backend call
//   co_await controller->setShowingArchived(true);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::customers {

class CustomerStore;

struct CustomerLoadState {
  kit::LoadPhase phase = kit::LoadPhase::idle;
  friend bool operator==(const CustomerLoadState&, const CustomerLoadState&) = default;
  // "CustomerLoadState(CustomerLoadPhase.ready)".
  std::string toString() const;
};

class CustomerController : public kit::Notifier<std::vector<Customer>> {
 public:
  static constexpr CapabilityKey kViewCapability = customers::kViewCapability;

  explicit CustomerController(std::shared_ptr<const CustomerStore> store) : store_(std::move(store)) {}
  std::vector<Customer> build() override;

  kit::Future<void> loadCustomers();
  void search(const std::string& text);
  bool hasActiveSearch() const { return !query_.empty(); }
  kit::Future<void> setShowingArchived(bool value);
  bool showingArchived() const { return showingArchived_; }
  CustomerLoadState loadState() const { return loadState_; }
  // Of the full (unfiltered) list; never reads the backend.
  std::optional<Customer> getById(const CustomerId& customerId) const;

 private:
  using Fingerprint = std::optional<ActiveOrganizationContextFingerprint>;
  kit::Future<void> loadForFingerprint(ActiveOrganizationContextFingerprint fingerprint);
  void startLoadSoon(ActiveOrganizationContextFingerprint fingerprint);
  void setLoading();
  void applySuccessfulFetch(std::vector<Customer> list);
  void applyFailedFetch();
  void applyFilters();
  void becomeIdle();

  std::shared_ptr<const CustomerStore> store_;
  std::vector<Customer> all_;
  std::string query_;
  bool showingArchived_ = false;
  kit::RequestClock<Fingerprint> clock_;
  CustomerLoadState loadState_;
};

extern const kit::NotifierProvider<CustomerController> customerControllerProvider;
// The controller's load state, recomputed with every published list.
extern const kit::Provider<CustomerLoadState> customerLoadStateProvider;

}  // namespace talvaris::customers
