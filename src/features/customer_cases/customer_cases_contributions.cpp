// The customer cases' contributions to the customer card.
#include "src/features/customer_cases/customer_cases_contributions.h"

#include "kit/ui/widget.h"
#include "src/features/customer_cases/customer_cases_screens.h"
#include "src/modules/customer_cases/customer_cases_module.h"
#include "src/modules/module_slots/customer_module_contracts.h"

namespace talvaris {

std::shared_ptr<const CustomerModuleAction> customerCasesCustomerAction() {
  // Built on the first call and shared afterwards, so every caller gets the same action object.
  static const std::shared_ptr<const CustomerModuleAction> action =
      std::make_shared<const CustomerModuleAction>(CustomerModuleActionOptions{
          .key = CustomerModuleActionKey("customer_cases"),
          .requiredModuleKey = customerCasesModuleKey(),
          .displayNameKey = "moduleCustomerCasesName",
          .iconKey = "service_requests",
          .sortOrder = 180,
          .sectionBuilder =
              [](const CustomerModuleSectionArguments& arguments) -> std::shared_ptr<const kit::ui::Widget> {
            const CaseScope scope{.authEpoch = static_cast<int>(arguments.authEpoch),
                                  .snapshot = arguments.snapshot};
            // The key joins both epochs and the customer's id, such as "customer-cases-3-7-c1".
            // When the organization snapshot, the sign-in or the customer changes, the key changes
            // too, and the section starts with fresh state instead of keeping that of the previous
            // scope.
            return kit::ui::keyed<CustomerCasesSection>(
                kit::ui::Key("customer-cases-" + std::to_string(arguments.snapshot.epoch) + "-" +
                             std::to_string(arguments.authEpoch) + "-" + arguments.customer.id),
                scope, arguments.customer.id);
          },
          .requiredReadCapability = std::string("customer_cases.view")});
  // Returns another owner of the same object, so a registry may hold it as long as it likes.
  return action;
}

}  // namespace talvaris
