// OrganizationIndividualOfferRequest: the organization owner's card asking the operator for an individual
// offer, on the settings page's modules tab. Only an owner of the active organization sees it. The first
// send freezes the draft (inputs locked) under the card's request id; after an unconfirmed send "retry"
// resends exactly that draft. Any change of the active organization or of the session empties the card
// with a new request id, and an answer that arrives after such a change is dropped.
//
//   make<OrganizationIndividualOfferRequest>();
#pragma once

#include <memory>

#include "kit/ui/consumer.h"

namespace talvaris::design_intakes {

class OrganizationIndividualOfferRequest final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::design_intakes
