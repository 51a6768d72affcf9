// QuickToolOfferEditor: the small dialog on the pricing editor frame that writes one new version of a simple
// tool offer family or credit pack (or the first version of a new one): units, billing cycle and unit
// validity of a recurring offer, the PLN price or the credit cost, the sale environments and the review
// before publication. A shape it cannot keep is refused with a hint; Save hands the draft's payload to
// `onPersist`.
//
//   showDialog<Json>(context, make<QuickToolOfferEditor>(QuickOfferInputs{...}, persist),
//                    DialogOptions{.barrierDismissible = false});
#pragma once

#include <memory>

#include "kit/ui/state.h"
#include "src/modules/platform_pricing/logic/quick_tool_offer.h"
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"

namespace talvaris::platform_pricing {

class QuickToolOfferEditor final : public kit::ui::StatefulWidget {
 public:
  QuickToolOfferEditor(QuickOfferInputs inputs, SaveCallback onPersist)
      : inputs(std::move(inputs)), onPersist(std::move(onPersist)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const QuickOfferInputs inputs;
  const SaveCallback onPersist;
};

}  // namespace talvaris::platform_pricing
