// The customer card's store and contribution registry bindings.
#include "src/composition/customer_card_bindings.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "kit/ui/widget.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/texts/composition_keyed_texts.h"
#include "src/core/backend_client_provider.h"
#include "src/core/kernel_argument_error.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/customer_cases/ui/customer_cases_contributions.h"
#include "src/modules/customer_portal/logic/customer_portal_access.h"
#include "src/modules/customer_portal/ui/customer_portal_access_section.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/modules/customers/ui/customer_module_slot.h"
#include "src/modules/customers/ui/customers_contributions.h"
#include "src/modules/device_analytics/ui/customer_analytics_section.h"
#include "src/modules/devices/ui/device_customer_records.h"
#include "src/modules/service_requests/ui/service_requests_customer_contribution.h"
#include "src/modules/work_orders/ui/work_orders_customer_contribution.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

namespace {

// The card's options of a module's records declaration, its fetch bound to `client`; the status label is
// the module's own.
template <class Records>
CustomerModuleRecordsSpecOptions recordsSpecOptions(const Records& records,
                                                    std::shared_ptr<kit::backend::Client> client) {
  return CustomerModuleRecordsSpecOptions{
      .sourceModule = records.sourceModule,
      .requiredReadCapability = records.requiredReadCapability,
      .titleKey = records.titleKey,
      .fetch =
          [client = std::move(client), fetch = records.fetch](const CustomerRef& customer,
                                                              std::optional<std::string> afterId) {
            return fetch(client, customer, std::move(afterId));
          },
      .routeFor = [routeOf = records.routeOf](
                      const CustomerModuleRecord& record) { return routeOf(record.sourceRecordId); },
      .allowedStatuses =
          std::set<std::string>(records.allowedStatuses.begin(), records.allowedStatuses.end())};
}

}  // namespace

std::shared_ptr<const CustomerModuleRecordsSpec> serviceRequestsCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client) {
  const ServiceRequestsCustomerRecordsSpec& records = serviceRequestsCustomerContribution().records;
  CustomerModuleRecordsSpecOptions specOptions = recordsSpecOptions(records, std::move(client));
  specOptions.statusLabel = [label = records.statusLabel](kit::ui::BuildContext& context,
                                                          const std::optional<std::string>& status) {
    return label(status, AppLocalizations::of(context));
  };
  specOptions.hintKey = records.hintKey;
  return std::make_shared<const CustomerModuleRecordsSpec>(std::move(specOptions));
}

std::shared_ptr<const CustomerModuleAction> serviceRequestsCustomerAction(
    std::shared_ptr<kit::backend::Client> client) {
  const ServiceRequestsCustomerContribution& contribution = serviceRequestsCustomerContribution();
  std::shared_ptr<const CustomerModuleRecordsSpec> spec =
      serviceRequestsCustomerRecordsSpec(std::move(client));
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
      .sectionBuilder = customerModuleRecordsSectionBuilder(spec, "service-requests-records-"),
      .requiredReadCapability = contribution.requiredReadCapability,
      .requiredActionCapability = contribution.requiredActionCapability,
      .requiresWrite = contribution.requiresWrite,
      .allowedRoleKeys =
          std::vector<std::string>(contribution.allowedRoles.begin(), contribution.allowedRoles.end())};
  return std::make_shared<const CustomerModuleAction>(std::move(options));
}

std::shared_ptr<const CustomerModuleRecordsSpec> workOrdersCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client) {
  const WorkOrdersCustomerRecordsSpec& records = workOrdersCustomerContribution().records;
  CustomerModuleRecordsSpecOptions specOptions = recordsSpecOptions(records, std::move(client));
  specOptions.statusLabel = [labelKey = records.statusLabelKey](
                                kit::ui::BuildContext& context,
                                const std::optional<std::string>& status) -> std::optional<std::string> {
    const std::optional<std::string> key = labelKey(status);
    if (!key) return std::nullopt;
    return std::string(CompositionTexts::of(context).text(*key));
  };
  return std::make_shared<const CustomerModuleRecordsSpec>(std::move(specOptions));
}

std::shared_ptr<const CustomerModuleAction> workOrdersCustomerAction(
    std::shared_ptr<kit::backend::Client> client) {
  const WorkOrdersCustomerContribution& contribution = workOrdersCustomerContribution();
  std::shared_ptr<const CustomerModuleRecordsSpec> spec = workOrdersCustomerRecordsSpec(std::move(client));
  return std::make_shared<const CustomerModuleAction>(CustomerModuleActionOptions{
      .key = CustomerModuleActionKey(contribution.key),
      .requiredModuleKey = contribution.requiredModule,
      .displayNameKey = contribution.displayNameKey,
      .iconKey = contribution.iconKey,
      .sortOrder = contribution.sortOrder,
      .sectionBuilder = customerModuleRecordsSectionBuilder(spec, "work-orders-records-"),
      .requiredReadCapability = contribution.requiredReadCapability});
}

namespace {

// The portal section's contact e-mail, kept on the customer card: a save is the card command
// "relationship.update" at the revision the section read.
class CardCustomerPortalContactStore final : public CustomerPortalContactStore {
 public:
  explicit CardCustomerPortalContactStore(std::shared_ptr<CustomerCardStore> card) : card_(std::move(card)) {}

  kit::Future<CustomerPortalContactCard> read(CustomerId customerId,
                                              OrganizationId organizationId) const override {
    const std::shared_ptr<CustomerCardStore> store = card_;
    const CustomerCardRead card = co_await store->read(std::move(customerId), std::move(organizationId));
    co_return CustomerPortalContactCard{.canManage = card.canManage,
                                        .readOnly = card.readOnly,
                                        .archived = card.archived,
                                        .revision = card.revision};
  }

  kit::Future<void> updateEmail(CustomerPortalContactUpdate update) const override {
    const std::shared_ptr<CustomerCardStore> store = card_;
    kit::JsonObjectBuilder payload;
    payload.set("email", update.email);
    // Named first: g++ 12 mishandles a braced temporary inside co_await.
    CustomerCardCommand command{.command = "relationship.update",
                                .customerId = std::move(update.customerId),
                                .expectedRevision = update.expectedRevision,
                                .organizationId = std::move(update.organizationId),
                                .payload = std::move(payload).build(),
                                .requestId = std::move(update.requestId)};
    co_await store->command(std::move(command));
  }

 private:
  std::shared_ptr<CustomerCardStore> card_;
};

}  // namespace

std::shared_ptr<const CustomerPortalContactStore> customerPortalContactStoreOver(
    std::shared_ptr<CustomerCardStore> card) {
  return std::make_shared<const CardCustomerPortalContactStore>(std::move(card));
}

namespace {

// The icon keys the card can present; every action's icon key must be one of them.
constexpr std::string_view kCustomerActionIconKeys[] = {"locations",        "portal",  "analytics",
                                                        "service_requests", "devices", "work_orders"};

bool hasPresentationIcon(const std::string& iconKey) {
  return std::find(std::begin(kCustomerActionIconKeys), std::end(kCustomerActionIconKeys), iconKey) !=
         std::end(kCustomerActionIconKeys);
}

}  // namespace

std::vector<std::shared_ptr<const CustomerModuleAction>> talvarisProductCustomerModuleActions(
    std::shared_ptr<kit::backend::Client> client) {
  return {customer_cases::customerCasesCustomerAction(),
          locationsCustomerModuleAction(),
          devicesCustomerContribution(client),
          customerPortalCustomerContribution(),
          device_analytics::deviceAnalyticsCustomerContribution(),
          serviceRequestsCustomerAction(client),
          workOrdersCustomerAction(client)};
}

std::shared_ptr<const CustomerModuleActionRegistry> buildTalvarisCustomerModuleActionRegistry(
    const std::vector<std::shared_ptr<const CustomerModuleAction>>& actions, const ModuleRegistry& modules) {
  for (const auto& action : actions) {
    if (!hasPresentationIcon(action->options().iconKey))
      throw KernelArgumentError("iconKey", action->options().iconKey,
                                "brak mapowania prezentacyjnego iconKey → Material Icon");
  }
  std::vector<std::shared_ptr<const CustomerModuleAction>> present;
  for (const auto& action : actions) {
    if (modules.contains(action->requiredModuleKey())) present.push_back(action);
  }
  return std::make_shared<const CustomerModuleActionRegistry>(std::move(present), modules);
}

std::shared_ptr<const CustomerModuleActionRegistry> buildTalvarisCustomerModuleActionRegistry(
    const TalvarisCompositionRoot& root) {
  return buildTalvarisCustomerModuleActionRegistry(talvarisProductCustomerModuleActions(root.ports().backend),
                                                   *root.platform()->moduleRegistry());
}

std::vector<kit::Override> customerCardProviderOverrides() {
  return {customerCardStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<CustomerCardStore> {
            return std::make_shared<SupabaseCustomerCardStore>(ref.watch(backendClientProvider));
          }),
          customerModuleActionRegistryProvider.overrideWith([](kit::Ref& ref) {
            std::shared_ptr<const PlatformComposition> composition =
                ref.watch(talvarisPlatformCompositionProvider);
            return buildTalvarisCustomerModuleActionRegistry(
                talvarisProductCustomerModuleActions(ref.watch(backendClientProvider)),
                *composition->moduleRegistry());
          }),
          customerPortalContactStoreProvider.overrideWith(
              [](kit::Ref& ref) -> std::shared_ptr<const CustomerPortalContactStore> {
                return customerPortalContactStoreOver(ref.watch(customerCardStoreProvider));
              })};
}

}  // namespace talvaris
