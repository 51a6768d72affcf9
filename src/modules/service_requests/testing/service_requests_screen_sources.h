// Providers for the service-request screens' tests and screenshots (tests only): an active context that
// the test can change, capability keys it can set, the scripted store and writer, reference data that can
// be held back, and the navigation it records.
#pragma once

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "src/modules/service_requests/data/service_request_reference_data.h"
#include "src/modules/service_requests/testing/service_request_test_support.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::service_requests::testing {

// Answers `data`; with `hold` each read waits until the test lets it go.
struct ScriptedServiceRequestReferenceSource final : OrganizationServiceRequestFormReferenceDataSource {
  // Read when a future is completed, not when it is asked for: a test can start a held read,
  // change this value and then release the read with the new data.
  ServiceRequestFormReferenceData data = ServiceRequestFormReferenceData::notGranted();
  // Mutable, like the counter and the queue, because getForOrganization is const.
  mutable bool hold = false;
  mutable int reads = 0;
  // Reads still waiting, oldest first.
  mutable std::deque<kit::Completer<ServiceRequestFormReferenceData>> held;
  kit::Future<ServiceRequestFormReferenceData> getForOrganization(OrganizationId) const override {
    // Counted before the hold check, so a read that is held back counts as well. The organization
    // is ignored: every one gets the same data.
    ++reads;
    if (!hold) return kit::Future<ServiceRequestFormReferenceData>::ready(data);
    held.emplace_back();
    return held.back().future();
  }
  void releaseAll() {
    while (!held.empty()) {
      // The completer is copied out and removed before it completes, so a read started in response
      // can append to the queue without disturbing this one. If hold is still set, the loop
      // releases that new read too.
      kit::Completer<ServiceRequestFormReferenceData> c = held.front();
      held.pop_front();
      c.complete(data);
    }
  }
};

inline ServiceRequestCustomerOption customerOption(const std::string& id, std::string name) {
  return {CustomerId::require(id), std::move(name)};
}
// `customer` none: a company device.
inline ServiceRequestDeviceOption deviceOption(const std::string& id, std::optional<std::string> customer,
                                               std::string name) {
  // An absent or blank customer text becomes no customer id, which marks the device as the
  // company's own.
  return {DeviceId::require(id), optionalId<CustomerId>(customer), std::move(name)};
}

// Two customers (the first with a device), one company device and one device of the second customer.
inline ServiceRequestFormReferenceData serviceRequestDemoReferenceData() {
  // Both parts are marked loaded, unlike the notGranted() value a reference source starts with, so
  // a test must assign this data to get options.
  return ServiceRequestFormReferenceData(
      ServiceRequestReferenceDataState::loaded, ServiceRequestReferenceDataState::loaded,
      {customerOption("c-1", "Mleczarnia Łowicz"), customerOption("c-2", "Ciepłownia Gdańsk")},
      {deviceOption("d-1", "c-1", "Viessmann Vitodens 200-W (7712345)"),
       deviceOption("d-2", std::nullopt, "Kompresor Atlas Copco GA 30 (AC-3011)"),
       deviceOption("d-3", "c-2", "Bosch Condens 7000 (BC-77)")});
}

// Must stay in place and outlive the container that uses overrides(), because two of those
// overrides capture this. The scripted sources are shared pointers, so a test can go on changing
// their answers after the container is built.
struct ServiceRequestScreenSources {
  // Starts as an owner in org-1; setting another value, or none, changes the active context during
  // a test.
  kit::StateProvider<std::optional<PlatformContext>> context{[](kit::Ref&) {
    return std::optional<PlatformContext>(talvaris::testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization("org-1"), "owner"));
  }};
  // Starts empty, so a test has to set the keys it needs, such as "service_requests.view".
  kit::StateProvider<std::set<std::string>> keys{[](kit::Ref&) { return std::set<std::string>{}; }};
  // Holds no requests at first: until the test fills the map for an organization, its list reads
  // as empty.
  std::shared_ptr<ScriptedServiceRequestReadStore> store =
      std::make_shared<ScriptedServiceRequestReadStore>();
  std::shared_ptr<ScriptedServiceRequestWriter> writer = std::make_shared<ScriptedServiceRequestWriter>();
  std::shared_ptr<ScriptedServiceRequestReferenceSource> reference =
      std::make_shared<ScriptedServiceRequestReferenceSource>();
  std::shared_ptr<std::vector<std::string>> navigated = std::make_shared<std::vector<std::string>>();

  std::vector<kit::Override> overrides() {
    // The navigation callback captures this copy of the pointer, so it keeps the list alive by
    // itself and does not depend on this object.
    auto routes = navigated;
    // Context and keys are watched inside the overrides, so later changes to the two state
    // providers reach the screens; the remaining overrides are fixed values.
    return {activeOrganizationPlatformContextProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(context); }),
            currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                [this](kit::Ref& ref) { return kit::Future<std::set<std::string>>::ready(ref.watch(keys)); }),
            organizationServiceRequestReadStoreProvider.overrideWithValue(
                std::shared_ptr<const OrganizationServiceRequestReadStore>(store)),
            organizationServiceRequestWriterProvider.overrideWithValue(
                std::shared_ptr<const OrganizationServiceRequestWriter>(writer)),
            organizationServiceRequestFormReferenceDataSourceProvider.overrideWithValue(
                std::shared_ptr<const OrganizationServiceRequestFormReferenceDataSource>(reference)),
            appNavigateToLocationProvider.overrideWithValue(
                [routes](const std::string& location) { routes->push_back(location); })};
  }
};

}  // namespace talvaris::service_requests::testing
