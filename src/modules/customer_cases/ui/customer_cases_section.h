// CustomerCasesSection: the list of customer cases (on the cases page, on the customer card and in the
// portal), bound to the scope record it was built for; it shows "stale" once that record is no longer
// current, and opens the create dialog and a case's detail page.
//
//   make<talvaris::customer_cases::CustomerCasesSection>(talvaris::watchScopeRecord(ref), customer.id);
#pragma once

#include <memory>
#include <optional>

#include "kit/ui/consumer.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"

namespace talvaris::customer_cases {

class CustomerCasesSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerCasesSection(ScopeRecord scope, std::optional<CustomerId> customerId)
      : scope(std::move(scope)), customerId(std::move(customerId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const std::optional<CustomerId> customerId;
};

}  // namespace talvaris::customer_cases
