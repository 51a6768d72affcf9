// What the service-requests module cannot know by itself: whether the customers and devices modules are
// usable now, which stores give the form's customer and device options, and the backend adapters of its
// organization-side ports.
//
//   for (kit::Override& o : talvaris::service_requests::serviceRequestProviderOverrides())
//   overrides.push_back(std::move(o));
#pragma once

#include <memory>
#include <vector>

#include "kit/state/provider_container.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/service_requests/data/service_request_reference_data.h"

namespace talvaris::service_requests {

// Answers from currentModuleAccessProvider read afresh per question; a read-only module counts as
// available; a failed decision fails the question with the same error.
extern const kit::Provider<std::shared_ptr<const ServiceRequestOptionalIntegrationAccess>>
    serviceRequestOptionalIntegrationAccessProvider;
// Built only when the reference-data source first needs them.
extern const kit::Provider<std::shared_ptr<const customers::CustomerStore>>
    serviceRequestCustomerStoreProvider;
extern const kit::Provider<std::shared_ptr<const devices::OrganizationDeviceStore>>
    serviceRequestOrganizationDeviceStoreProvider;

// The read store, the writer and the form reference-data source of the organization side. (The
// customer-side ports belong to the portal's requests and are not bound here.)
std::vector<kit::Override> serviceRequestProviderOverrides();

}  // namespace talvaris::service_requests
