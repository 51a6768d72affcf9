// CommercialConfigurationSection: the operator's base plans (PresetCommercialPlans: under the preset
// versions they belong to, with a history), the module catalogue management and the access programmes,
// as configured; it loads what it shows in order and runs every plan and programme write through one
// guarded step (a fresh second factor, the same session and acting context, one command, a reload, the
// outcome told). The offer tab hosts it three ways: the plans of the pricing mode, the module catalogue,
// the programmes.
//
//   make<CommercialConfigurationSection>(CommercialConfigurationOptions{.showCommercial = true,
//                                                                       .showPrograms = true});
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/intl/money_format.h"
#include "kit/ui/consumer.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/modules/module_presets/data/module_presets.h"
#include "src/modules/platform_offer/ui/module_catalog_management_section.h"

namespace talvaris::platform_offer {

// A base plan's price: every digit it has in the language's decimal pattern, its currency after it.
inline constexpr kit::intl::AmountFormat kPlanPriceShown{.languagePattern = true};

struct CommercialConfigurationOptions {
  bool showCommercial = false;
  bool showPlans = false;
  bool showPrograms = false;
  bool showModuleCatalog = false;
  // (preset version id, base plan id): the host opens that plan's price.
  std::function<void(std::string, std::string)> onPlanPrice{};
  // The presets to use instead of reading them; a new list object (not new content) reloads the section.
  std::shared_ptr<const std::vector<module_presets::DurablePresetCatalogEntry>> presetEntries{};
  std::function<kit::ui::WidgetPtr(const module_presets::DurablePresetCatalogEntry&)>
      presetBasePriceBuilder{};
  std::function<kit::ui::WidgetPtr(const CommercialBasePlan&)> planPriceBuilder{};
  OpenModulePricing onOpenModulePricing{};
};

class CommercialConfigurationSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit CommercialConfigurationSection(CommercialConfigurationOptions options)
      : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CommercialConfigurationOptions options;
};

// The plans under their presets and the history; every action is the host's.
struct PresetCommercialPlansOptions {
  std::vector<CommercialBasePlan> plans{};
  std::vector<module_presets::DurablePresetCatalogEntry> presetEntries{};
  bool enabled = true;
  std::function<void(const PresetVersionId&)> onAddPlan{};
  std::function<void(const CommercialBasePlan&)> onEdit{};
  std::function<void(const CommercialBasePlan&)> onArchive{};
  std::function<void(const CommercialBasePlan&)> onDelete{};
  std::function<void(const CommercialBasePlan&)> onSetPrice{};  // none: no price action
  std::function<kit::ui::WidgetPtr(const CommercialBasePlan&)> planPriceBuilder{};
  std::function<kit::ui::WidgetPtr(const module_presets::DurablePresetCatalogEntry&)>
      presetBasePriceBuilder{};
};

class PresetCommercialPlans final : public kit::ui::StatelessWidget {
 public:
  explicit PresetCommercialPlans(PresetCommercialPlansOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const PresetCommercialPlansOptions options;
};

}  // namespace talvaris::platform_offer
