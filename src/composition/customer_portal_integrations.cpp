// The customer portal's sections and bindings.
#include "src/composition/customer_portal_integrations.h"

#include "kit/ui/widget.h"
#include "src/composition/service_request_integrations.h"
#include "src/core/backend_client_provider.h"
#include "src/features/customer_cases/customer_cases_contributions.h"
#include "src/features/customer_portal/customer_portal_page.h"
#include "src/features/customer_portal/portal_service_requests.h"
#include "src/l10n/customer_portal_strings.h"
#include "src/modules/customer_portal/customer_portal_sections.h"
#include "src/modules/customer_portal/portal_service_request_ports.h"
#include "src/modules/service_requests/service_requests_module.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris {

namespace {

// "My requests": shown only where the service-requests module is allowed, so the customer may create.
std::shared_ptr<const CustomerPortalSection> portalServiceRequestsSection() {
  return std::make_shared<const CustomerPortalSection>(
      CustomerPortalSectionKey("service_requests"), serviceRequestsModuleKey(), 100,
      "portalServiceRequestListTitle", "Brak dostępu do zgłoszeń serwisowych.", "support_agent",
      [](kit::ui::BuildContext& context) {
        return std::string(CustomerPortalStrings::of(context).srNoAccess());
      },
      [](kit::ui::BuildContext&, const CustomerPortalData&, const ActiveOrganizationContextFingerprint&) {
        return kit::ui::WidgetPtr(kit::ui::make<PortalServiceRequestsSection>(true));
      });
}

}  // namespace

std::vector<std::shared_ptr<const CustomerPortalSection>> customerPortalProductSections() {
  std::vector<std::shared_ptr<const CustomerPortalSection>> sections;
  sections.push_back(customerCasesPortalSection());
  sections.push_back(portalServiceRequestsSection());
  return sections;
}

std::vector<kit::Override> customerPortalProviderOverrides() {
  std::vector<kit::Override> overrides;
  overrides.push_back(customerPortalSectionRegistryProvider.overrideWith([](kit::Ref& ref) {
    std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
    return std::make_shared<const CustomerPortalSectionRegistry>(customerPortalProductSections(),
                                                                 *composition->moduleRegistry());
  }));
  overrides.push_back(customerPortalSurfaceProvider.overrideWithValue(
      CustomerPortalSurfaceBuilder([] { return kit::ui::WidgetPtr(kit::ui::make<CustomerPortalPage>()); })));
  // The portal side of the service requests: customer-scoped stores over the one backend client.
  overrides.push_back(customerServiceRequestReadStoreProvider.overrideWith([](kit::Ref& ref) {
    return std::shared_ptr<const CustomerServiceRequestReadStore>(
        std::make_shared<SupabaseCustomerServiceRequestReadStore>(ref.watch(backendClientProvider),
                                                                  ServiceRequestReadRowMapper{}));
  }));
  overrides.push_back(customerServiceRequestWriterProvider.overrideWith([](kit::Ref& ref) {
    return std::shared_ptr<const CustomerServiceRequestWriter>(
        std::make_shared<SupabaseCustomerServiceRequestWriter>(ref.watch(backendClientProvider)));
  }));
  overrides.push_back(customerServiceRequestDeviceReferenceSourceProvider.overrideWith([](kit::Ref& ref) {
    return std::shared_ptr<const CustomerServiceRequestDeviceReferenceSource>(
        std::make_shared<SupabaseCustomerServiceRequestDeviceReferenceSource>(
            ref.watch(backendClientProvider), ref.watch(serviceRequestOptionalIntegrationAccessProvider)));
  }));
  return overrides;
}

}  // namespace talvaris
