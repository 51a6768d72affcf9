// The customer portal's sections and bindings.
#include "src/composition/customer_portal_integrations.h"

#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/core/backend_client_provider.h"
#include "src/l10n/b5_strings.h"
#include "src/modules/customer_cases/ui/customer_cases_contributions.h"
#include "src/modules/customer_portal/customer_portal_sections.h"
#include "src/modules/customer_portal/portal_service_request_ports.h"
#include "src/modules/customer_portal/ui/customer_portal_page.h"
#include "src/modules/customer_portal/ui/portal_service_requests.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/service_requests_bindings.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris {

namespace {

// The customer's requests; creating one is offered only while the service-requests module is allowed and
// writable.
class PortalServiceRequestsSlot final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    const kit::AsyncValue<ModuleAccessDecision>& decision =
        ref.watch(currentModuleAccessProvider(serviceRequestsModuleKey()));
    const ModuleAccessDecision* value = decision.valueOrNull();
    const bool canCreate = value != nullptr && value->isAllowed() && !value->readOnly();
    return kit::ui::make<PortalServiceRequestsSection>(canCreate);
  }
};

}  // namespace

const std::shared_ptr<const CustomerPortalSection>& talvarisCustomerPortalServiceRequestsSection() {
  static const std::shared_ptr<const CustomerPortalSection> section =
      std::make_shared<const CustomerPortalSection>(
          CustomerPortalSectionKey("service_requests"), serviceRequestsModuleKey(), 100,
          "portalServiceRequestListTitle", "Zgłoszenia serwisowe nie są teraz dostępne w tej organizacji.",
          "support_agent",
          [](kit::ui::BuildContext& context) {
            return std::string(B5Strings::of(context).text("portalServiceRequestsUnavailable"));
          },
          [](kit::ui::BuildContext&, const CustomerPortalData&, const ActiveOrganizationContextFingerprint&) {
            return kit::ui::WidgetPtr(kit::ui::make<PortalServiceRequestsSlot>());
          });
  return section;
}

const std::vector<std::shared_ptr<const CustomerPortalSection>>& talvarisProductCustomerPortalSections() {
  static const std::vector<std::shared_ptr<const CustomerPortalSection>> sections{
      customerCasesPortalSection(), talvarisCustomerPortalServiceRequestsSection()};
  return sections;
}

std::shared_ptr<const CustomerPortalSectionRegistry> buildTalvarisCustomerPortalSectionRegistry(
    const ModuleRegistry& modules) {
  return std::make_shared<const CustomerPortalSectionRegistry>(talvarisProductCustomerPortalSections(),
                                                               modules);
}

std::shared_ptr<const CustomerPortalSectionRegistry> buildTalvarisCustomerPortalSectionRegistry(
    const TalvarisCompositionRoot& root) {
  return buildTalvarisCustomerPortalSectionRegistry(*root.platform()->moduleRegistry());
}

std::vector<kit::Override> customerPortalProviderOverrides() {
  std::vector<kit::Override> overrides;
  overrides.push_back(customerPortalSectionRegistryProvider.overrideWith([](kit::Ref& ref) {
    std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
    return buildTalvarisCustomerPortalSectionRegistry(*composition->moduleRegistry());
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
