// PlatformOfferSection: the offer tab of the operator's home: prices, configuration and discounts, the six
// price categories and the five configuration categories, each hosting its own section (the preset
// catalogue in its two modes, the commercial configuration with the module catalogue or the programmes,
// the internal module set, the discounts; sections not in this build say so), and the jumps nested
// sections take to one plan's or one module's price.
//
//   make<PlatformOfferSection>()
#pragma once

#include <memory>

#include "kit/ui/consumer.h"

namespace talvaris::platform_offer {

class PlatformOfferSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::platform_offer
