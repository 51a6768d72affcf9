// PersonalCommerceConfigurationSection: the operator's pricing section for one surface. It loads the pricing
// data (reloading for every session and after every command), shows a title row with refresh, a progress
// line while busy, the failure view with its retry, and on the organization surfaces the offer cards:
// individual offers, add-on modules and bundles (as the module catalogue view on the modules and extensions
// surfaces), plan variants grouped by preset; withdrawing a price runs through the section's command.
// Surfaces and editors still outside this build say so.
//
//   make<PersonalCommerceConfigurationSection>(PricingSectionOptions{.surface = "organizationModules",
//                                                                    .moduleKey = "fleet"});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kit/ui/consumer.h"
#include "src/modules/platform_offer/ui/offer_pricing_slot.h"
#include "src/modules/platform_pricing/logic/pricing_section_model.h"

namespace talvaris::platform_pricing {

// The offer tab's request: the surface by name (`enumName`), the requested price, the linked intake.
using PricingSectionOptions = platform_offer::OfferPricingRequest;

class PersonalCommerceConfigurationSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PersonalCommerceConfigurationSection(PricingSectionOptions options)
      : options(std::move(options)),
        surface(surfaceNamed(this->options.surface).value_or(PersonalCommerceSurface::tools)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PricingSectionOptions options;
  // The surface `options` names (an unknown name reads as the tools).
  const PersonalCommerceSurface surface;
};

}  // namespace talvaris::platform_pricing
