// PublicOfferEntry: the page of a public offer link for a signed-in user. It checks that the offer is still
// public, lets the user choose one of the organizations they own, switches the acting context to it and
// then shows the commerce page for that offer. A change of user, session, acting context or context epoch
// after a choice brings the chooser back.
//
//   make<PublicOfferEntry>(PublicOfferEntryOptions{.publicOfferSelection = selection,
//                                                  .onOpenAccount = [] { openAccount(); }});
#pragma once

#include <functional>
#include <optional>

#include "kit/ui/consumer.h"
#include "src/core/public_offer_selection.h"

namespace talvaris::commerce {

struct PublicOfferEntryOptions {
  std::optional<PublicOfferSelection> publicOfferSelection{};  // none: not a valid public offer link
  std::function<void()> onOpenAccount{};
  std::function<void()> onActivated{};
};

class PublicOfferEntry final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PublicOfferEntry(PublicOfferEntryOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PublicOfferEntryOptions options;
};

}  // namespace talvaris::commerce
