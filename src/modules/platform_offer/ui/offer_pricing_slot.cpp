// The offer tab's pricing surfaces.
#include "src/modules/platform_offer/ui/offer_pricing_slot.h"

#include "src/workspace/workspace_route_page.h"

namespace talvaris::platform_offer {

const ModuleSlot<OfferPricingSurface> offerPricingSurfaceSlot("platform_offer.pricing_surface");

kit::ui::WidgetPtr offerPricingSurface(kit::ui::WidgetRef& ref, const OfferPricingRequest& request,
                                       kit::ui::Key key, std::string fallbackTitle) {
  for (const auto& contribution : ref.watch(moduleSlotContributionsProvider)->of(offerPricingSurfaceSlot)) {
    // A contribution with an empty build is skipped, since calling an empty std::function throws.
    // The key is moved only on a path that returns, so it is still intact for the next
    // contribution or the fallback.
    if (contribution->build) return contribution->build(request, std::move(key));
  }
  return kit::ui::keyed<WorkspacePageNotInBuild>(std::move(key), std::move(fallbackTitle));
}

}  // namespace talvaris::platform_offer
