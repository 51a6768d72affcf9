// The customer card's store and contribution registry bindings.
#include "src/composition/customer_card_bindings.h"

#include "kit/ui/widget.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/core/backend_client_provider.h"
#include "src/features/customers/customer_card_store.h"
#include "src/features/customers/customer_module_slot.h"
#include "src/features/customers/customers_contributions.h"
#include "src/features/service_requests/service_requests_customer_contribution.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/device_analytics/device_analytics_module.h"
#include "src/modules/module_slots/customer_module_contracts.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

std::shared_ptr<const CustomerModuleAction> serviceRequestsCustomerAction(
    std::shared_ptr<kit::backend::Client> client) {
  const ServiceRequestsCustomerContribution& contribution = serviceRequestsCustomerContribution();
  const ServiceRequestsCustomerRecordsSpec& records = contribution.records;
  CustomerModuleRecordsSpecOptions specOptions{
      .sourceModule = records.sourceModule,
      .requiredReadCapability = records.requiredReadCapability,
      .titleKey = records.titleKey,
      .fetch =
          [client, fetch = records.fetch](const CustomerRef& customer, std::optional<std::string> afterId) {
            return fetch(client, {customer.organizationId(), customer.customerId()}, std::move(afterId));
          },
      .routeFor = [routeOf = records.routeOf](
                      const CustomerModuleRecord& record) { return routeOf(record.sourceRecordId); },
      .statusLabel =
          [label = records.statusLabel](kit::ui::BuildContext& context,
                                        const std::optional<std::string>& status) {
            return label(status, AppLocalizations::of(context));
          },
      .allowedStatuses =
          std::set<std::string>(records.allowedStatuses.begin(), records.allowedStatuses.end()),
      .hintKey = records.hintKey};
  auto spec = std::make_shared<const CustomerModuleRecordsSpec>(std::move(specOptions));
  CustomerModuleActionOptions options{
      .key = CustomerModuleActionKey(contribution.key),
      .requiredModuleKey = contribution.requiredModule,
      .displayNameKey = contribution.displayNameKey,
      .iconKey = contribution.iconKey,
      .sortOrder = contribution.sortOrder,
      .open =
          [open = contribution.open](CustomerModuleOpenArguments a) {
            return open(*a.context,
                        ServiceRequestsCustomerOpening{a.customer, a.openedFingerprint, a.openedSnapshot,
                                                       static_cast<int>(a.authEpoch)});
          },
      .sectionBuilder =
          [spec](const CustomerModuleSectionArguments& a) -> std::shared_ptr<const kit::ui::Widget> {
        const CustomerRef customer(a.customer.serviceCompanyId, a.customer.id);
        return kit::ui::keyed<CustomerModuleRecordsSection>(
            kit::ui::Key("service-requests-records-" + a.customer.id + "|" +
                         std::to_string(a.snapshot.epoch) + "|" + std::to_string(a.authEpoch)),
            spec, CustomerModuleRecordsScope{customer, a.authEpoch, a.snapshot});
      },
      .requiredReadCapability = contribution.requiredReadCapability,
      .requiredActionCapability = contribution.requiredActionCapability,
      .requiresWrite = contribution.requiresWrite,
      .allowedRoleKeys =
          std::vector<std::string>(contribution.allowedRoles.begin(), contribution.allowedRoles.end())};
  return std::make_shared<const CustomerModuleAction>(std::move(options));
}

std::vector<kit::Override> customerCardProviderOverrides() {
  return {customerCardStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<CustomerCardStore> {
            return std::make_shared<SupabaseCustomerCardStore>(ref.watch(backendClientProvider));
          }),
          customerModuleActionRegistryProvider.overrideWith([](kit::Ref& ref) {
            std::shared_ptr<const PlatformComposition> composition =
                ref.watch(talvarisPlatformCompositionProvider);
            return std::make_shared<const CustomerModuleActionRegistry>(
                std::vector<std::shared_ptr<const CustomerModuleAction>>{
                    locationsCustomerModuleAction(),
                    devicesCustomerContribution(ref.watch(backendClientProvider)),
                    deviceAnalyticsCustomerContribution(),
                    serviceRequestsCustomerAction(ref.watch(backendClientProvider))},
                *composition->moduleRegistry());
          })};
}

}  // namespace talvaris
