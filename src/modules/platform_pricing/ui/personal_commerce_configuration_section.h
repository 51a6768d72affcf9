// PersonalCommerceConfigurationSection: the operator's pricing section for one surface. It loads the pricing
// data (reloading for every session and after every command), shows a title row with refresh, a progress
// line while busy, the failure view with its retry, and on the organization surfaces the offer cards:
// individual offers, add-on modules and bundles (as the module catalogue view on the modules and extensions
// surfaces), plan variants grouped by preset; withdrawing a price runs through the section's command.
// Surfaces and editors still outside this build say so.
//
//   make<PersonalCommerceConfigurationSection>(PricingSectionOptions{
//       .surface = PersonalCommerceSurface::organizationModules, .moduleKey = "fleet"});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kit/ui/consumer.h"
#include "src/modules/platform_pricing/logic/pricing_section_model.h"

namespace talvaris::platform_pricing {

struct PricingSectionOptions {
  PersonalCommerceSurface surface = PersonalCommerceSurface::organizationModules;
  std::optional<std::string> title{};
  std::function<void()> onOpenModuleConfiguration{};
  std::optional<std::string> presetVersionId{};
  std::optional<std::string> basePlanId{};
  std::optional<std::string> moduleKey{};
  std::optional<std::pair<std::string, std::string>> linkedIntake{};  // intake id, organization id
};

class PersonalCommerceConfigurationSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PersonalCommerceConfigurationSection(PricingSectionOptions options)
      : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PricingSectionOptions options;
};

}  // namespace talvaris::platform_pricing
