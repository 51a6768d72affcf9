// PresetCatalog: the durable module presets of one category (ready or individual) with every version, its
// lifecycle and visibility, and each version's action menu (edit draft, publish, next version, archive
// version, delete an unused version after a question and a second factor, archive preset); the ready
// catalogue also lists the compiled presets no durable one replaces. In pricing mode it shows the
// commercial configuration's plans over its entries and reads the organization price catalogue (again on
// a refresh, a new session or acting context) for each plan's price area.
//
//   make<PresetCatalog>(PresetCatalogOptions{.category = PresetCatalogCategory::individual});
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris::platform_offer {

struct PresetCatalogOptions {
  bool pricing = false;
  module_presets::PresetCatalogCategory category = module_presets::PresetCatalogCategory::ready;
  // (preset version id, base plan id); pricing mode only.
  std::function<void(std::string, std::string)> onPlanPrice{};
};

class PresetCatalog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PresetCatalog(PresetCatalogOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PresetCatalogOptions options;
};

// The price area of one plan over the state of the price catalogue read: a progress bar while it runs,
// "commerceLoadFailure" when it failed, else the plan's price summary.
enum class PresetPricesPhase { loading, failed, ready };
kit::ui::WidgetPtr presetPlanPriceArea(kit::ui::BuildContext& context, PresetPricesPhase phase,
                                       const std::string& basePlanId);
kit::ui::WidgetPtr presetPlanPriceArea(const std::string& language, PresetPricesPhase phase,
                                       const std::string& basePlanId);

}  // namespace talvaris::platform_offer
