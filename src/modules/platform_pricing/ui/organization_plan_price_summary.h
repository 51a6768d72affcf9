// OrganizationPlanPriceSummary: under one base plan of the preset catalogue, the organization prices of
// that plan (its id and preset version): per family its published and its draft version, each with its
// price text and cadence; a public published version shows whether the public catalogue lists it and the
// limits it offers. Without a price of the plan, "No published price".
//
//   make<OrganizationPlanPriceSummary>(plan, administration);
#pragma once

#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/commerce/commercial_configuration_rows.h"

namespace talvaris::platform_pricing {

class OrganizationPlanPriceSummary final : public kit::ui::ConsumerWidget {
 public:
  OrganizationPlanPriceSummary(CommercialBasePlan plan, kit::Json administration)
      : plan(std::move(plan)), administration(std::move(administration)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const CommercialBasePlan plan;
  const kit::Json administration;
};

}  // namespace talvaris::platform_pricing
