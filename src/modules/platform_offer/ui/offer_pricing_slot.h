// The offer tab's pricing surfaces: the tab hosts them, the pricing module fills them. A surface is named
// by its pricing-section surface ("organizationModules", "presetPrices", "individualPrices", ...) with the
// price the tab was asked to open; without a contribution the tab shows "not in this build".
//
//   body.push_back(offerPricingSurface(ref(), {.surface = "tools"}, Key("price-category-tools"), t("...")));
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "kit/ui/consumer.h"
#include "kit/ui/key.h"
#include "src/module_entry/module_slots.h"

namespace talvaris::platform_offer {

struct OfferPricingRequest {
  std::string surface;
  std::optional<std::string> title{};
  std::function<void()> onOpenModuleConfiguration{};
  std::optional<std::string> presetVersionId{};
  std::optional<std::string> basePlanId{};
  std::optional<std::string> moduleKey{};
  std::optional<std::pair<std::string, std::string>> linkedIntake{};  // intake id, organization id
};

struct OfferPricingSurface {
  // The surface as a widget under `key`.
  std::function<kit::ui::WidgetPtr(const OfferPricingRequest&, kit::ui::Key key)> build;
};

extern const ModuleSlot<OfferPricingSurface> offerPricingSurfaceSlot;

// The first contribution's surface under `key`, else the "not in this build" page titled `fallbackTitle`.
kit::ui::WidgetPtr offerPricingSurface(kit::ui::WidgetRef& ref, const OfferPricingRequest& request,
                                       kit::ui::Key key, std::string fallbackTitle);

}  // namespace talvaris::platform_offer
