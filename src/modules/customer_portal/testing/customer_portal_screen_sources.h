// Providers for the portal screens' tests and screenshots (tests only): a context the test can change,
// module answers per key, a portal loader with demo data, the customer's request store, writer and device
// choices, one "My requests" section, the organization's public name, and a fake backend under the frame.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/state/provider.h"
#include "kit/ui/widget.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/customer_portal/data/portal_service_request_ports.h"
#include "src/modules/customer_portal/logic/customer_portal_host.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/testing/held_request_writer.h"
#include "src/modules/customer_portal/ui/portal_service_requests.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_registry.h"
#include "src/platform/resolved_platform_context_state.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::customer_portal::testing {

// Supplies a complete fake environment for the portal screens. A test creates
// CustomerPortalScreenSources, adjusts its context, denied map, store rows or device data, and
// passes overrides() to the provider container. The overrides route the platform context, module
// access, portal data and service-request ports to these fakes. Reads answer with futures that are
// already complete, while creates go to the held writer and wait for the test. The defaults agree
// on organization org-1 and customer c-1, so rows and devices belong to the default context.
inline PlatformContext portalScreenContext(const std::string& organization, const std::string& role,
                                           std::optional<std::string> customer) {
  PlatformIdentity identity{ProfileId::require("p1"), "Celina", "Kowalczyk", "portal@example.com", {}};
  const OrganizationId org = OrganizationId::require(organization);
  // The one membership is for the same organization that is passed as active. The role text must
  // be a known one, because its parsed value is taken without a check.
  return PlatformContext(identity,
                         {{org, membershipRoleFromWire(role).value(), true,
                           CustomerPortalAccessScope::fromAuthorizedCustomerId(customer)}},
                         org);
}

// Organization and customer are fixed to org-1 and c-1, the ones the details controller compares
// against under the default context. A test that needs a row of another customer changes
// customerId on the result. Without a deviceId the request has no device.
inline service_requests::ServiceRequestReadModel portalScreenRequest(
    const std::string& id, const std::string& title, service_requests::ServiceRequestStatus status,
    kit::DateTime created, std::optional<std::string> deviceId = std::nullopt) {
  service_requests::ServiceRequestReadModel r{
      .id = ServiceRequestId::require(id),
      .organizationId = OrganizationId::require("org-1"),
      .customerId = CustomerId::require("c-1"),
      .deviceId = deviceId ? DeviceId::from(*deviceId) : std::nullopt};
  r.title = title;
  r.description = "Opis: " + title;
  r.status = status;
  r.createdAt = created;
  r.updatedAt = created;
  return r;
}

// The overrides capture this object by pointer, so it must stay at the same address and outlive
// the container that uses them.
struct CustomerPortalScreenSources {
  // The single source for both context overrides: setting it to an empty optional signs the user
  // out everywhere, and a new context switches customer for the controllers that listen.
  kit::StateProvider<std::optional<PlatformContext>> context{[](kit::Ref&) {
    return std::optional<PlatformContext>(portalScreenContext("org-1", "customer", "c-1"));
  }};
  // Unlisted modules are allowed.
  std::map<std::string, bool> denied;

  static devices::Device device(std::string id, std::string customer, std::string manufacturer,
                                std::string model, std::string serial) {
    devices::Device d{.id = DeviceId::require(id)};
    d.customerId = CustomerId::require(customer);
    d.manufacturer = std::move(manufacturer);
    d.model = std::move(model);
    d.serialNumber = std::move(serial);
    return d;
  }

  // Builds its answer from the request flags, so a module that is not requested leaves its list
  // empty, as in CustomerPortalData. The customer id is taken from the request, so the demo
  // devices belong to whichever customer is asked for. Locations are not filled in.
  struct Loader final : CustomerPortalDataLoader {
    kit::Future<CustomerPortalData> load(CustomerPortalLoadRequest request) const override {
      CustomerPortalData data;
      customers::Customer customer{.id = request.customerId,
                                   .serviceCompanyId = OrganizationId::require("org-1")};
      customer.name = "Mleczarnia Łowicz";
      data.customer = customer;
      if (request.includeDevices) {
        data.devices.push_back(
            device("d-1", request.customerId.value(), "Viessmann", "Vitodens 200-W", "7712345"));
        data.devices.push_back(device("d-2", request.customerId.value(), "Bosch", "Condens 7000", "BC-77"));
      }
      // Depends only on its own flag: with maintenance but no devices requested, the item still
      // names d-1 although the device list is empty.
      if (request.includeMaintenance)
        data.maintenanceSchedule.push_back(
            {DeviceId::require("d-1"), "Przegląd roczny", kit::DateTime::local(2027, 3, 15)});
      return kit::Future<CustomerPortalData>::ready(std::move(data));
    }
  };

  // The port's methods are const, so the call log is mutable. Tests fill rows through the store
  // member.
  struct Store final : CustomerServiceRequestReadStore {
    std::vector<service_requests::ServiceRequestReadModel> rows;
    mutable std::vector<std::string> calls;
    kit::Future<std::vector<service_requests::ServiceRequestReadModel>> listForCustomer(
        OrganizationId org, CustomerId customer) const override {
      // The default context logs "list:org-1:c-1", so a test can count list reads and see for whom
      // they ran. Only list reads are logged; lookups by id are not.
      calls.push_back("list:" + org.value() + ":" + customer.value());
      // Rows are returned unfiltered, whatever organization and customer were asked for.
      return kit::Future<std::vector<service_requests::ServiceRequestReadModel>>::ready(rows);
    }
    kit::Future<std::optional<service_requests::ServiceRequestReadModel>> getByIdForCustomer(
        OrganizationId, CustomerId, ServiceRequestId id) const override {
      // Matches on the id alone. A row of another customer is therefore returned, which lets a
      // test reach the ownership check in the details controller and see it end as denied.
      for (const service_requests::ServiceRequestReadModel& r : rows)
        if (r.id == id)
          return kit::Future<std::optional<service_requests::ServiceRequestReadModel>>::ready(r);
      return kit::Future<std::optional<service_requests::ServiceRequestReadModel>>::ready(std::nullopt);
    }
  };

  using Writer = HeldRequestWriter;

  // The ids and names match the two devices the Loader gives, so a choice made in the form refers
  // to a device the portal also shows. The data is the same for any customer; a test can assign
  // notGranted() or failure() to it.
  struct Devices final : CustomerServiceRequestDeviceReferenceSource {
    CustomerServiceRequestDeviceReferenceData data = CustomerServiceRequestDeviceReferenceData::loaded(
        {{DeviceId::require("d-2"), CustomerId::require("c-1"), "Bosch Condens 7000 (BC-77)"},
         {DeviceId::require("d-1"), CustomerId::require("c-1"), "Viessmann Vitodens 200-W (7712345)"}});
    kit::Future<CustomerServiceRequestDeviceReferenceData> getForCustomer(OrganizationId,
                                                                          CustomerId) const override {
      return kit::Future<CustomerServiceRequestDeviceReferenceData>::ready(data);
    }
  };

  // For the signed-in frame around the portal; the portal's own reads are the fakes above.
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  // These are shared with the providers rather than copied into them, so a change made after
  // overrides() was called shows in the next read.
  std::shared_ptr<Store> store = std::make_shared<Store>();
  std::shared_ptr<Writer> writer = std::make_shared<Writer>();
  std::shared_ptr<Devices> devices = std::make_shared<Devices>();

  // Holds just the service-requests section, and the module registry passed along defines the one
  // module key that the section names. The section's builder ignores the loaded portal data and
  // the fingerprint, since its widget gets its requests through the providers.
  static std::shared_ptr<const CustomerPortalSectionRegistry> registry() {
    auto section = std::make_shared<const CustomerPortalSection>(
        CustomerPortalSectionKey("service_requests"), service_requests::serviceRequestsModuleKey(), 100,
        "portalServiceRequestListTitle", "Brak dostępu do zgłoszeń serwisowych.", "support_agent",
        [](kit::ui::BuildContext&) { return std::string("Brak dostępu do zgłoszeń serwisowych."); },
        [](kit::ui::BuildContext&, const CustomerPortalData&, const ActiveOrganizationContextFingerprint&) {
          return kit::ui::WidgetPtr(kit::ui::make<PortalServiceRequestsSection>(true));
        });
    ModuleRegistry modules({std::make_shared<const TalvarisModuleDefinition>(
        "n", service_requests::serviceRequestsModuleKey())});
    return std::make_shared<const CustomerPortalSectionRegistry>(
        std::vector<std::shared_ptr<const CustomerPortalSection>>{section}, modules);
  }

  std::vector<kit::Override> overrides() {
    // The selector's organization and membership are fixed here and do not follow the context:
    // after a switch to another organization the options still list org-1 with customer c-1.
    OrganizationPublicIdentity org{.organizationId = OrganizationId::require("org-1"),
                                   .organizationName = "Serwis Ciepła Nowak"};
    OrganizationMembership membership{OrganizationId::require("org-1"), MembershipRole::customer, true,
                                      CustomerPortalAccessScope::fromAuthorizedCustomerId("c-1")};
    return {backendClientProvider.overrideWithValue(kit::backend::Client::create(backend->config(), backend)),
            activeOrganizationPlatformContextProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(context); }),
            platformContextResolutionStateProvider.overrideWith(
                [this](kit::Ref& ref) -> ResolvedPlatformContextState {
                  // Watching the same provider as the override above keeps the resolved state and
                  // the active context in step. An empty context resolves to signed out, and one
                  // that is set counts as resolved at once, so no loading state appears.
                  const std::optional<PlatformContext>& c = ref.watch(context);
                  if (!c) return PlatformContextSignedOut{};
                  return PlatformContextResolved{*c, organizationAvailabilityFor(*c)};
                }),
            currentModuleAccessProvider.overrideWith(
                [this](kit::Ref&, const ModuleKey& key) -> kit::Future<ModuleAccessDecision> {
                  // Only an entry set to true denies; one set to false acts like a missing one.
                  // The map is read when access is asked for, not watched, so a later change needs
                  // the access provider to run again.
                  if (denied.count(key.value()) && denied.at(key.value()))
                    return kit::Future<ModuleAccessDecision>::ready(
                        ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
                  return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
                }),
            currentActiveOrganizationSelectorOptionsProvider.overrideWithValue(
                std::vector<ActiveOrganizationSelectorOption>{{org, membership}}),
            customerPortalDataLoaderProvider.overrideWithValue(
                std::shared_ptr<const CustomerPortalDataLoader>(std::make_shared<Loader>())),
            customerPortalSectionRegistryProvider.overrideWithValue(registry()),
            customerServiceRequestReadStoreProvider.overrideWithValue(
                std::shared_ptr<const CustomerServiceRequestReadStore>(store)),
            customerServiceRequestWriterProvider.overrideWithValue(
                std::shared_ptr<const CustomerServiceRequestWriter>(writer)),
            customerServiceRequestDeviceReferenceSourceProvider.overrideWithValue(
                std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource>(devices))};
  }
};

}  // namespace talvaris::customer_portal::testing
