// CustomerCaseDetailPage: one case under the scope record it was opened for: its state workflow, thread,
// conversion into an order and files.
#pragma once

#include <memory>
#include <optional>

#include "kit/ui/consumer.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"

namespace talvaris::customer_cases {

class CustomerCaseDetailPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerCaseDetailPage(ScopeRecord scope, CustomerCaseId caseId)
      : scope(std::move(scope)), caseId(std::move(caseId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const CustomerCaseId caseId;
};

}  // namespace talvaris::customer_cases
