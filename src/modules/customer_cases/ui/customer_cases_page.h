// CustomerCasesPage: the organization's customer cases page at /customer-cases, the list section under
// the live scope record.
#pragma once

#include <memory>
#include <optional>

#include "kit/ui/consumer.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"

namespace talvaris::customer_cases {

class CustomerCasesPage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris::customer_cases
