// OrganizationCommercePage: where the owner of the active organization buys: the catalogue, the offers
// made to the organization and its orders, and the one buy flow (an order or a zero-charge acceptance, the
// invoice question, the checkout opened in the browser). Members other than the owner see a request to ask
// the owner. `/commerce` sets nothing; `/build-system` and the public offer entry set buildSystemMode.
//
//   make<OrganizationCommercePage>(OrganizationCommercePageOptions{.buildSystemMode = true,
//                                                                   .onActivated = [] { openHome(); }});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/public_offer_selection.h"

namespace talvaris::commerce {

struct OrganizationCommercePageOptions {
  std::optional<PublicOfferSelection> publicOfferSelection{};
  std::function<void()> onBack{};  // a back button in the app bar
  std::optional<std::string> organizationTitle{};
  std::optional<std::string> focusModuleKey{};  // offers limited to those with this module
  bool buildSystemMode = false;
  std::function<void()> onActivated{};  // after a zero-charge offer was accepted and approved
  std::function<void()> onOrganizationDetails{};
};

class OrganizationCommercePage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit OrganizationCommercePage(OrganizationCommercePageOptions options = {})
      : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationCommercePageOptions options;
};

}  // namespace talvaris::commerce
