// CustomerController: the generation and the fingerprint decide which load may publish.
#include "src/modules/customers/logic/customer_controller.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/state/notifier_soon.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/logic/workspace_fingerprint.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris::customers {

namespace {

// Keeps the published customer list and its load phase in step with the active workspace and the
// person's capabilities. build() listens to both and schedules the first load; every load ends up
// in loadForFingerprint, which takes a ticket from clock_ and publishes only while that ticket is
// current. Fetched customers are kept in all_, and the search narrows them into the published
// state without a new fetch. loadState_ has to be set before setState, because
// customerLoadStateProvider reads it again when a list is published.
bool containsLower(const std::optional<std::string>& text, const std::string& query) {
  return text && kit::text::toLower(*text).find(query) != std::string::npos;
}

}  // namespace

std::string CustomerLoadState::toString() const {
  return std::string("CustomerLoadState(CustomerLoadPhase.") + kit::loadPhaseName(phase) + ")";
}

// Started after the change's notification, so that the load reads the context once it has settled.
void CustomerController::startLoadSoon(ActiveOrganizationContextFingerprint fingerprint) {
  kit::spawnSoon(sharedSelf<CustomerController>(),
                 [fingerprint](CustomerController& self) { return self.loadForFingerprint(fingerprint); });
}

std::vector<Customer> CustomerController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        Fingerprint before = previous ? workspaceFingerprintOf(*previous) : std::nullopt;
        Fingerprint after = workspaceFingerprintOf(next);
        // A context change that leaves the fingerprint equal keeps the list, the search and any
        // load under way.
        if (before == after) return;
        clock_.invalidate();
        query_.clear();
        showingArchived_ = false;
        all_.clear();
        if (!after) {
          becomeIdle();
          return;
        }
        // Publishing the empty list at once removes the old workspace's customers before the new
        // load starts. setLoading then finds the phase already set and does not publish again.
        loadState_ = {kit::LoadPhase::loading};
        setState({});
        startLoadSoon(*after);
      });
  ref().listen(currentOrganizationMemberCapabilityKeysProvider,
               [this](const kit::AsyncValue<std::set<std::string>>* previous,
                      const kit::AsyncValue<std::set<std::string>>& next) {
                 if (!mounted()) return;
                 Fingerprint fingerprint = activeWorkspaceFingerprint(ref());
                 if (!fingerprint || fingerprint->membershipRole != MembershipRole::member) return;
                 const std::optional<bool> held = capabilityKeyChange(previous, next, kViewCapability.text());
                 if (!held) return;
                 if (*held) {
                   startLoadSoon(*fingerprint);
                 } else {
                   // Without this, a load still waiting on the store could bring the customers
                   // back after the key was lost. Unlike a workspace change, the search text and
                   // the archived switch stay.
                   clock_.invalidate();
                   all_.clear();
                   becomeIdle();
                 }
               });
  // Deferred until build() has returned its initial list, since the load reads and replaces
  // state().
  kit::spawnSoon(sharedSelf<CustomerController>(),
                 [](CustomerController& self) { return self.loadCustomers(); });
  return {};
}

kit::Future<void> CustomerController::loadCustomers() {
  auto self = sharedSelf<CustomerController>();
  Fingerprint fingerprint = activeWorkspaceFingerprint(ref());
  if (!fingerprint) {
    all_.clear();
    becomeIdle();
    co_return;
  }
  co_await self->loadForFingerprint(*fingerprint);
}

kit::Future<void> CustomerController::loadForFingerprint(ActiveOrganizationContextFingerprint fingerprint) {
  auto self = sharedSelf<CustomerController>();
  const kit::Ref ref = this->ref();
  auto ticket = clock_.begin(fingerprint);
  setLoading();
  // If a load of active customers is waiting when setShowingArchived(true) begins another, the
  // second ticket outdates the first, and the first answer is dropped even if it arrives last.
  auto current = [&] { return mounted() && clock_.isCurrent(ticket, activeWorkspaceFingerprint(ref)); };
  ScopeRecord denial = readScopeRecord(ref);
  std::exception_ptr failure;
  try {
    kit::Future<bool> asking = awaitCurrentPersonCanPerform(ref, fingerprint, kViewCapability);
    const bool allowed = co_await std::move(asking);
    if (!allowed) {
      if (current()) {
        all_.clear();
        becomeIdle();
      }
      co_return;
    }
    if (!current()) co_return;
    std::vector<Customer> list = co_await store_->getForCompany(fingerprint.organizationId, showingArchived_);
    if (!current()) co_return;
    applySuccessfulFetch(std::move(list));
  } catch (...) {
    failure = std::current_exception();
  }
  // An error of an outdated load is neither reported nor shown, so it cannot wipe the list that a
  // newer load published.
  if (failure && current()) {
    reportThrownOrganizationOperationAuthorizationDenied(ref, failure, denial);
    applyFailedFetch();
  }
}

void CustomerController::search(const std::string& text) {
  // Lower-cased to match the lower-cased fields: "  MLECZ " becomes "mlecz" and finds
  // "Mleczarnia". A text of blanks becomes empty and shows the whole list.
  query_ = kit::text::toLower(kit::text::trim(text));
  applyFilters();
}

kit::Future<void> CustomerController::setShowingArchived(bool value) {
  showingArchived_ = value;
  return loadCustomers();
}

std::optional<Customer> CustomerController::getById(const CustomerId& customerId) const {
  for (const Customer& customer : all_) {
    if (customer.id == customerId) return customer;
  }
  return std::nullopt;
}

void CustomerController::setLoading() {
  if (loadState_.phase == kit::LoadPhase::loading) return;
  loadState_ = {kit::LoadPhase::loading};
  setState(std::vector<Customer>(state()));
}

void CustomerController::applySuccessfulFetch(std::vector<Customer> list) {
  all_ = std::move(list);
  // Judged before the search is applied: five fetched customers of which none match give ready
  // with an empty visible list.
  loadState_ = {all_.empty() ? kit::LoadPhase::empty : kit::LoadPhase::ready};
  applyFilters();
}

void CustomerController::applyFailedFetch() {
  all_.clear();
  loadState_ = {kit::LoadPhase::failure};
  setState({});
}

// Leaves all_ alone, so callers clear it first; otherwise the next search would publish the old
// customers again.
void CustomerController::becomeIdle() {
  loadState_ = {kit::LoadPhase::idle};
  setState({});
}

void CustomerController::applyFilters() {
  std::vector<Customer> visible;
  for (const Customer& customer : all_) {
    if (query_.empty() || kit::text::toLower(customer.name).find(query_) != std::string::npos ||
        containsLower(customer.nip, query_) || containsLower(customer.email, query_) ||
        containsLower(customer.phone, query_)) {
      visible.push_back(customer);
    }
  }
  setState(std::move(visible));
}

const kit::NotifierProvider<CustomerController> customerControllerProvider =
    kit::NotifierProvider<CustomerController>([](kit::Ref& ref) {
      return std::make_shared<CustomerController>(ref.watch(customerStoreProvider));
    }).named("customerControllerProvider");

const kit::Provider<CustomerLoadState> customerLoadStateProvider =
    kit::Provider<CustomerLoadState>([](kit::Ref& ref) {
      // The watch is there for the recomputation; its value is not used. A phase changed without a
      // setState would go unnoticed here.
      ref.watch(customerControllerProvider);
      return ref.read(customerControllerProvider.notifier())->loadState();
    }).named("customerLoadStateProvider");

}  // namespace talvaris::customers
