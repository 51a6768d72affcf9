// The customer portal's bindings.
#include "src/modules/customer_portal/customer_portal_bindings.h"

#include "kit/ui/widget.h"
#include "src/core/backend_client_provider.h"
#include "src/module_entry/module_slots.h"
#include "src/modules/customer_portal/data/portal_service_request_ports.h"
#include "src/modules/customer_portal/logic/customer_portal_card_contact.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/ui/customer_portal_page.h"
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/modules/service_requests/service_requests_bindings.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris::customer_portal {

// Collects the overrides that connect the portal's providers to real implementations. Most are
// factories that watch what they depend on, so a changed backend client or composition leads to a
// rebuilt store or registry; the portal surface is a fixed builder value. Each store is returned
// as a shared pointer to a const interface, so its readers do not depend on the concrete class.
std::vector<kit::Override> customerPortalProviderOverrides() {
  std::vector<kit::Override> overrides;
  overrides.push_back(customerPortalSectionRegistryProvider.overrideWith([](kit::Ref& ref) {
    std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
    // The registry gets both the sections contributed to the portal's slot and the module
    // registry. The latter is dereferenced here, so the composition must already hold one.
    return std::make_shared<const CustomerPortalSectionRegistry>(
        ref.watch(moduleSlotContributionsProvider)->of(customerPortalSectionsSlot),
        *composition->moduleRegistry());
  }));
  // The value is a builder, not a widget: each call makes a new CustomerPortalPage.
  overrides.push_back(customerPortalSurfaceProvider.overrideWithValue(
      CustomerPortalSurfaceBuilder([] { return kit::ui::WidgetPtr(kit::ui::make<CustomerPortalPage>()); })));
  // The portal side of the service requests: customer-scoped stores over the one backend client.
  overrides.push_back(customerServiceRequestReadStoreProvider.overrideWith([](kit::Ref& ref) {
    return std::shared_ptr<const CustomerServiceRequestReadStore>(
        std::make_shared<SupabaseCustomerServiceRequestReadStore>(
            ref.watch(backendClientProvider), service_requests::ServiceRequestReadRowMapper{}));
  }));
  overrides.push_back(customerServiceRequestWriterProvider.overrideWith([](kit::Ref& ref) {
    return std::shared_ptr<const CustomerServiceRequestWriter>(
        std::make_shared<SupabaseCustomerServiceRequestWriter>(ref.watch(backendClientProvider)));
  }));
  // Depends on two providers, the client and the optional integration access, and is built again
  // when either changes.
  overrides.push_back(customerServiceRequestDeviceReferenceSourceProvider.overrideWith([](kit::Ref& ref) {
    return std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource>(
        std::make_shared<SupabaseCustomerServiceRequestDeviceReferenceSource>(
            ref.watch(backendClientProvider),
            ref.watch(service_requests::serviceRequestOptionalIntegrationAccessProvider)));
  }));
  // The portal section's contact e-mail, kept on the customer card.
  overrides.push_back(customerPortalContactStoreProvider.overrideWith(
      [](kit::Ref& ref) -> std::shared_ptr<const CustomerPortalContactStore> {
        // The card store is watched, not created here, so the portal and the customer card work on
        // the same store. The explicit return type turns the result into the interface pointer the
        // provider expects.
        return customerPortalContactStoreOver(ref.watch(customers::customerCardStoreProvider));
      }));
  return overrides;
}

}  // namespace talvaris::customer_portal
