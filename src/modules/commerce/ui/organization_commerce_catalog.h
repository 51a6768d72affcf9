// OrganizationCommerceCatalog: the products an owner may buy, grouped in collapsible sets, each with its
// price, limits, modules, currency, add-on period and discount code, the preview of the binding offer,
// and below them (on the ordinary commerce page) the renewal section. It runs one action at a time, each
// for the owner only and dropped when the organization, the user or the element changes; a confirmed
// preview goes to `onOffer`, the page's buy flow.
//
//   make<OrganizationCommerceCatalog>(OrganizationCommerceCatalogOptions{.catalog = snapshot["catalog"],
//       .busy = busy, .onOffer = [this](kit::Json offer) { return buy(std::move(offer)); }});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/core/public_offer_selection.h"

namespace talvaris::commerce {

struct OrganizationCommerceCatalogOptions {
  kit::Json catalog = kit::Json::object();
  kit::Json recurringContracts = kit::Json::array();
  kit::Json independentAddonAccess = kit::Json::array();
  std::optional<std::string> focusModuleKey{};
  std::optional<PublicOfferSelection> publicOfferSelection{};
  bool buildSystemMode = false;
  bool busy = false;  // the page runs an action or loads: every control here is disabled
  // The prepared offer {offer: {id, commerce_revision}, calculation}; awaited.
  std::function<kit::Future<void>(kit::Json offer)> onOffer{};
};

class OrganizationCommerceCatalog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit OrganizationCommerceCatalog(OrganizationCommerceCatalogOptions options)
      : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationCommerceCatalogOptions options;
};

}  // namespace talvaris::commerce
