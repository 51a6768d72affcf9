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
customers::CustomerModuleRecordsSpecOptions recordsSpecOptions(const Records& records,
                                                               std::shared_ptr<kit::backend::Client> client) {
  // Fills the part that both records declarations have in common. They are separate types with the
  // same field names, hence the template. statusLabel is left unset, and so is hintKey; the
  // callers add what their module has before they freeze the options into a spec.
  return customers::CustomerModuleRecordsSpecOptions{
      .sourceModule = records.sourceModule,
      .requiredReadCapability = records.requiredReadCapability,
      .titleKey = records.titleKey,
      .fetch =
          [client = std::move(client), fetch = records.fetch](const customers::CustomerRef& customer,
                                                              std::optional<std::string> afterId) {
            // The closure owns a share of the client and a copy of the module's fetch function, so
            // it keeps working after `records` and the caller's pointer are gone. The client is
            // passed on without being moved, because the same closure is called again for further
            // pages.
            return fetch(client, customer, std::move(afterId));
          },
      .routeFor =
          [routeOf = records.routeOf](const customers::CustomerModuleRecord& record) {
            // The route depends on the id of the source record alone; the record's other fields
            // play no part in it.
            return routeOf(record.sourceRecordId);
          },
      .allowedStatuses =
          std::set<std::string>(records.allowedStatuses.begin(), records.allowedStatuses.end())};
}

}  // namespace

// The options stay mutable until the end so that the label and the hint can be added to the shared
// part. After make_shared the spec is const and can be handed to several holders.
std::shared_ptr<const customers::CustomerModuleRecordsSpec> serviceRequestsCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client) {
  const service_requests::ServiceRequestsCustomerRecordsSpec& records =
      service_requests::serviceRequestsCustomerContribution().records;
  customers::CustomerModuleRecordsSpecOptions specOptions = recordsSpecOptions(records, std::move(client));
  // Adapts the module's label function, which wants the status first and the translations second.
  // The translations are taken from the context of each call, not captured here, so the label
  // follows the language in force where it is shown. A record without a status reaches the
  // module's function as an empty optional.
  specOptions.statusLabel = [label = records.statusLabel](kit::ui::BuildContext& context,
                                                          const std::optional<std::string>& status) {
    return label(status, AppLocalizations::of(context));
  };
  // Set for service requests only; the work orders' spec below leaves its hint unset.
  specOptions.hintKey = records.hintKey;
  return std::make_shared<const customers::CustomerModuleRecordsSpec>(std::move(specOptions));
}

std::shared_ptr<const customers::CustomerModuleAction> serviceRequestsCustomerAction(
    std::shared_ptr<kit::backend::Client> client) {
  const service_requests::ServiceRequestsCustomerContribution& contribution =
      service_requests::serviceRequestsCustomerContribution();
  // The client goes into the spec and nowhere else in this action: the section reads through it,
  // while `open` works from its arguments.
  std::shared_ptr<const customers::CustomerModuleRecordsSpec> spec =
      serviceRequestsCustomerRecordsSpec(std::move(client));
  customers::CustomerModuleActionOptions options{
      .key = customers::CustomerModuleActionKey(contribution.key),
      .requiredModuleKey = contribution.requiredModule,
      .displayNameKey = contribution.displayNameKey,
      .iconKey = contribution.iconKey,
      .sortOrder = contribution.sortOrder,
      .open =
          [open = contribution.open](customers::CustomerModuleOpenArguments a) {
            // Translates the card's opening arguments into the module's own type, so the module
            // need not know the card's type. The context is dereferenced here, so whoever calls
            // `open` must supply one. The returned future is the module's own, which lets the
            // caller wait for the opening to finish.
            return open(*a.context, service_requests::ServiceRequestsCustomerOpening{
                                        a.customer, a.openedFingerprint, a.openedSnapshot,
                                        static_cast<int>(a.authEpoch)});
          },
      .sectionBuilder = customers::customerModuleRecordsSectionBuilder(spec, "service-requests-records-"),
      .requiredReadCapability = contribution.requiredReadCapability,
      .requiredActionCapability = contribution.requiredActionCapability,
      .requiresWrite = contribution.requiresWrite,
      .allowedRoleKeys =
          std::vector<std::string>(contribution.allowedRoles.begin(), contribution.allowedRoles.end())};
  return std::make_shared<const customers::CustomerModuleAction>(std::move(options));
}

// Same course as for the service requests, except that this module supplies a text key for a
// status instead of a finished label.
std::shared_ptr<const customers::CustomerModuleRecordsSpec> workOrdersCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client) {
  const work_orders::WorkOrdersCustomerRecordsSpec& records =
      work_orders::workOrdersCustomerContribution().records;
  customers::CustomerModuleRecordsSpecOptions specOptions = recordsSpecOptions(records, std::move(client));
  // Two steps: status to text key, then key to text in the language of the context. The return
  // type is spelled out because the two returns have different types, std::nullopt and
  // std::string, from which a lambda cannot deduce one type.
  specOptions.statusLabel = [labelKey = records.statusLabelKey](
                                kit::ui::BuildContext& context,
                                const std::optional<std::string>& status) -> std::optional<std::string> {
    const std::optional<std::string> key = labelKey(status);
    // A status without a key gives no label at all, not an empty or raw one.
    if (!key) return std::nullopt;
    return std::string(CompositionTexts::of(context).text(*key));
  };
  return std::make_shared<const customers::CustomerModuleRecordsSpec>(std::move(specOptions));
}

std::shared_ptr<const customers::CustomerModuleAction> workOrdersCustomerAction(
    std::shared_ptr<kit::backend::Client> client) {
  const work_orders::WorkOrdersCustomerContribution& contribution =
      work_orders::workOrdersCustomerContribution();
  std::shared_ptr<const customers::CustomerModuleRecordsSpec> spec =
      workOrdersCustomerRecordsSpec(std::move(client));
  // `open` is not set, so the card gets a records section for work orders and no button. The write
  // flag, the action capability and the allowed roles are likewise left at the defaults of the
  // options type.
  return std::make_shared<const customers::CustomerModuleAction>(customers::CustomerModuleActionOptions{
      .key = customers::CustomerModuleActionKey(contribution.key),
      .requiredModuleKey = contribution.requiredModule,
      .displayNameKey = contribution.displayNameKey,
      .iconKey = contribution.iconKey,
      .sortOrder = contribution.sortOrder,
      .sectionBuilder = customers::customerModuleRecordsSectionBuilder(spec, "work-orders-records-"),
      .requiredReadCapability = contribution.requiredReadCapability});
}

namespace {

// The portal section's contact e-mail, kept on the customer card: a save is the card command
// "relationship.update" at the revision the section read.
class CardCustomerPortalContactStore final : public customer_portal::CustomerPortalContactStore {
 public:
  // Shares ownership of the card store, so the contact store can outlive the caller's own pointer.
  explicit CardCustomerPortalContactStore(std::shared_ptr<customers::CustomerCardStore> card)
      : card_(std::move(card)) {}

  kit::Future<customer_portal::CustomerPortalContactCard> read(CustomerId customerId,
                                                               OrganizationId organizationId) const override {
    // This is a coroutine, and `this` may be gone by the time it resumes. The local copy lives in
    // the coroutine frame and keeps the store alive across the await; nothing after the await
    // touches card_.
    const std::shared_ptr<customers::CustomerCardStore> store = card_;
    const customers::CustomerCardRead card =
        co_await store->read(std::move(customerId), std::move(organizationId));
    // Passes on just the rights and the revision. The revision matters for the later save, which
    // sends it back as expectedRevision.
    co_return customer_portal::CustomerPortalContactCard{.canManage = card.canManage,
                                                         .readOnly = card.readOnly,
                                                         .archived = card.archived,
                                                         .revision = card.revision};
  }

  kit::Future<void> updateEmail(customer_portal::CustomerPortalContactUpdate update) const override {
    // Held in the coroutine frame for the same reason as in read().
    const std::shared_ptr<customers::CustomerCardStore> store = card_;
    kit::JsonObjectBuilder payload;
    // The payload carries the e-mail and no other field of the relationship. `update` is a
    // by-value parameter, so it lives in the frame and its ids can be moved out below.
    payload.set("email", update.email);
    // Named first: g++ 12 mishandles a braced temporary inside co_await.
    customers::CustomerCardCommand command{.command = "relationship.update",
                                           .customerId = std::move(update.customerId),
                                           .expectedRevision = update.expectedRevision,
                                           .organizationId = std::move(update.organizationId),
                                           .payload = std::move(payload).build(),
                                           .requestId = std::move(update.requestId)};
    // The result of the write is dropped. A failure is rethrown by co_await and ends up in the
    // returned future, so the caller sees it there and not as an exception from the call itself.
    co_await store->command(std::move(command));
  }

 private:
  std::shared_ptr<customers::CustomerCardStore> card_;
};

}  // namespace

std::shared_ptr<const customer_portal::CustomerPortalContactStore> customerPortalContactStoreOver(
    std::shared_ptr<customers::CustomerCardStore> card) {
  return std::make_shared<const CardCustomerPortalContactStore>(std::move(card));
}

namespace {

// The icon keys the card can present; every action's icon key must be one of them.
constexpr std::string_view kCustomerActionIconKeys[] = {"locations",        "portal",  "analytics",
                                                        "service_requests", "devices", "work_orders"};

// Exact, case-sensitive match against the list above: "work_orders" is found, "work_order" is not.
// A contribution with a new icon needs its key added to that list, or building the registry
// throws.
bool hasPresentationIcon(const std::string& iconKey) {
  return std::find(std::begin(kCustomerActionIconKeys), std::end(kCustomerActionIconKeys), iconKey) !=
         std::end(kCustomerActionIconKeys);
}

}  // namespace

std::vector<std::shared_ptr<const customers::CustomerModuleAction>> talvarisProductCustomerModuleActions(
    std::shared_ptr<kit::backend::Client> client) {
  // The order here is not the order on the card, which the registry settles by sortOrder. It does
  // decide which unknown icon key is reported first. `client` is copied into the three builders
  // that take it, so none of them may be handed it by move.
  return {customer_cases::customerCasesCustomerAction(),
          customers::locationsCustomerModuleAction(),
          devices::devicesCustomerContribution(client),
          customer_portal::customerPortalCustomerContribution(),
          device_analytics::deviceAnalyticsCustomerContribution(),
          serviceRequestsCustomerAction(client),
          workOrdersCustomerAction(client)};
}

std::shared_ptr<const customers::CustomerModuleActionRegistry> buildTalvarisCustomerModuleActionRegistry(
    const std::vector<std::shared_ptr<const customers::CustomerModuleAction>>& actions,
    const ModuleRegistry& modules) {
  // A separate pass before the filtering. Merged into the loop below after the module test, it
  // would let a bad icon key go unnoticed for as long as its module is absent. The first bad key
  // in list order is the one thrown.
  for (const auto& action : actions) {
    if (!hasPresentationIcon(action->options().iconKey))
      throw KernelArgumentError("iconKey", action->options().iconKey,
                                "brak mapowania prezentacyjnego iconKey → Material Icon");
  }
  // Collects into a new vector and leaves the caller's list as it was; the relative order is kept.
  std::vector<std::shared_ptr<const customers::CustomerModuleAction>> present;
  for (const auto& action : actions) {
    // An absent module is an ordinary case here: its action is skipped without an error.
    if (modules.contains(action->requiredModuleKey())) present.push_back(action);
  }
  return std::make_shared<const customers::CustomerModuleActionRegistry>(std::move(present), modules);
}

std::shared_ptr<const customers::CustomerModuleActionRegistry> buildTalvarisCustomerModuleActionRegistry(
    const TalvarisCompositionRoot& root) {
  // Takes the client from the root's ports, while the provider override below takes it from
  // backendClientProvider.
  return buildTalvarisCustomerModuleActionRegistry(talvarisProductCustomerModuleActions(root.ports().backend),
                                                   *root.platform()->moduleRegistry());
}

std::vector<kit::Override> customerCardProviderOverrides() {
  return {
      customers::customerCardStoreProvider.overrideWith(
          [](kit::Ref& ref) -> std::shared_ptr<customers::CustomerCardStore> {
            return std::make_shared<customers::SupabaseCustomerCardStore>(ref.watch(backendClientProvider));
          }),
      customers::customerModuleActionRegistryProvider.overrideWith([](kit::Ref& ref) {
        // The local pointer keeps the composition alive while a reference to its module registry
        // is in use below.
        std::shared_ptr<const PlatformComposition> composition =
            ref.watch(talvarisPlatformCompositionProvider);
        return buildTalvarisCustomerModuleActionRegistry(
            talvarisProductCustomerModuleActions(ref.watch(backendClientProvider)),
            *composition->moduleRegistry());
      }),
      customer_portal::customerPortalContactStoreProvider.overrideWith(
          [](kit::Ref& ref) -> std::shared_ptr<const customer_portal::CustomerPortalContactStore> {
            // Built over whatever customerCardStoreProvider yields, so replacing that provider's
            // store also redirects the portal section's e-mail, and both work on the same card.
            return customerPortalContactStoreOver(ref.watch(customers::customerCardStoreProvider));
          })};
}

}  // namespace talvaris
