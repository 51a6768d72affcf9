// ModuleCatalogManagementSection: the operator's module catalogue and distribution: every key the platform
// knows (implemented modules, technical presets, commercial definitions, the server mirror) with its
// definition, technical state and compliance verdict; search, quick filters, kind, distribution and
// lifecycle; new, edited and archived definitions (archived at once, no question; no second factor: the
// backend's grant check protects), the jump to a module's price and "add to preset". It activates no module
// for any organization.
//
//   make<ModuleCatalogManagementSection>([](std::string key, bool integration) { ... });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/consumer.h"
#include "src/commerce/platform_owner_module_catalog_projection.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris {
class CommercialConfigurationRepository;
}

namespace talvaris::platform_offer {

// The operator's commercial configuration over the run's backend, its catalogue writes checked by the
// composition's module and preset registries.
std::shared_ptr<const CommercialConfigurationRepository> operatorCommercialRepository(
    kit::ui::WidgetRef& ref);

// (module key, whether the item is an integration)
using OpenModulePricing = std::function<void(std::string, bool)>;

class ModuleCatalogManagementSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ModuleCatalogManagementSection(OpenModulePricing onOpenModulePricing = {})
      : onOpenModulePricing(std::move(onOpenModulePricing)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OpenModulePricing onOpenModulePricing;
};

// One loaded catalogue with its search and filters, the cards and their buttons.
struct ModuleCatalogViewOptions {
  std::shared_ptr<const PlatformOwnerModuleCatalogSnapshot> snapshot;
  std::function<void()> onCreate{};
  std::function<void(const PlatformOwnerModuleCatalogItem&)> onCreateFromTechnical{};
  std::function<void(const PlatformOwnerModuleCatalogItem&)> onEdit{};
  std::function<void(const PlatformOwnerModuleCatalogItem&)> onArchive{};
  std::function<void(const PlatformOwnerModuleCatalogItem&)> onOpenPricing{};
  std::vector<module_presets::DurablePresetCatalogEntry> presets{};
  bool busy = false;
};

class ModuleCatalogManagementView final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit ModuleCatalogManagementView(ModuleCatalogViewOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ModuleCatalogViewOptions options;
};

}  // namespace talvaris::platform_offer
