// The customer cases' contributions to the customer card.
#include "src/modules/customer_cases/ui/customer_cases_contributions.h"

#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/modules/customer_cases/logic/customer_cases_definitions.h"
#include "src/modules/customer_cases/model/customer_case_capabilities.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"
#include "src/modules/customer_cases/ui/customer_cases_section.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/model/customer_portal_data.h"
#include "src/modules/customers/ui/customer_module_contracts.h"

namespace talvaris::customer_cases {
namespace {

// The portal's list of the customer's cases, rebuilt afresh for every new scope record.
class PortalCustomerCases final : public kit::ui::ConsumerWidget {
 public:
  explicit PortalCustomerCases(std::optional<CustomerId> customerId) : customerId(std::move(customerId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    // Watching the record makes this widget rebuild when the scope changes, and the key below then
    // changes with it.
    const ScopeRecord scope = watchScopeRecord(ref);
    // A changed key makes the framework discard the section's state instead of updating it.
    // Snapshot epoch 4 and scope epoch 2 give "customer-cases-portal-4-2"; the dash between the
    // numbers keeps 1 and 12 apart from 11 and 2.
    return kit::ui::keyed<CustomerCasesSection>(
        kit::ui::Key("customer-cases-portal-" + std::to_string(scope.snapshot.epoch) + "-" +
                     std::to_string(scope.epoch)),
        scope, customerId);
  }
  const std::optional<CustomerId> customerId;
};

}  // namespace

std::shared_ptr<const customers::CustomerModuleAction> customerCasesCustomerAction() {
  // Built on the first call and shared by later ones, so callers hold the same immutable object.
  // The builder therefore captures nothing and takes all it needs from its arguments.
  static const std::shared_ptr<const customers::CustomerModuleAction> action =
      std::make_shared<const customers::CustomerModuleAction>(customers::CustomerModuleActionOptions{
          .key = customers::CustomerModuleActionKey("customer_cases"),
          .requiredModuleKey = customerCasesModuleKey(),
          .displayNameKey = "moduleCustomerCasesName",
          .iconKey = "service_requests",
          .sortOrder = 180,
          .sectionBuilder = [](const customers::CustomerModuleSectionArguments& arguments)
              -> std::shared_ptr<const kit::ui::Widget> {
            // The scope comes from the card's arguments, not from a watched provider, so the
            // section belongs to the same snapshot and auth epoch as the card around it.
            const ScopeRecord scope{.epoch = static_cast<int>(arguments.authEpoch),
                                    .snapshot = arguments.snapshot};
            // The customer id is part of the key as well as the epochs. Without it, moving from
            // one customer to another under the same scope could reuse the first customer's
            // section state.
            return kit::ui::keyed<CustomerCasesSection>(
                kit::ui::Key("customer-cases-" + std::to_string(arguments.snapshot.epoch) + "-" +
                             std::to_string(arguments.authEpoch) + "-" + arguments.customer.id.value()),
                scope, arguments.customer.id);
          },
          .requiredReadCapability = std::string(customer_cases::kViewCapability)});
  return action;
}

std::shared_ptr<const customer_portal::CustomerPortalSection> customerCasesPortalSection() {
  static const std::shared_ptr<const customer_portal::CustomerPortalSection> section =
      std::make_shared<const customer_portal::CustomerPortalSection>(
          customer_portal::CustomerPortalSectionKey("customer_cases"), customerCasesModuleKey(), 50,
          "customerCasesSectionTitle", "Customer cases unavailable", "inbox",
          [](kit::ui::BuildContext& context) {
            // The text is looked up when it is needed, because this object is static and outlives
            // any single context or language setting.
            return std::string(CustomerCasesStrings::of(context).text("denied"));
          },
          [](kit::ui::BuildContext&, const customer_portal::CustomerPortalData& data,
             const ActiveOrganizationContextFingerprint&) -> std::shared_ptr<const kit::ui::Widget> {
            // Portal data without a customer leaves the id empty, and the list is still built with
            // that empty id.
            std::optional<CustomerId> customerId;
            if (data.customer) customerId = data.customer->id;
            // The fingerprint argument is left unused: PortalCustomerCases watches the scope
            // record itself, so it follows later changes without this builder running again.
            return kit::ui::make<PortalCustomerCases>(std::move(customerId));
          });
  return section;
}

}  // namespace talvaris::customer_cases
