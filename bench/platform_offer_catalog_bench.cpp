// The operator's module catalogue management view: its first frame (built, laid out and painted) with 300
// catalogue items against the same view with 30, in the same run. The larger catalogue may cost at most
// twice the smaller one's frame: the view materialises only the cards near the visible area, so the
// frame must not grow with the catalogue's length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/table_frame.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/state.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/commerce/platform_owner_module_catalog_projection.h"
#include "src/modules/platform_offer/ui/module_catalog_management_section.h"
#include "src/organizations/service_company.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"

namespace {

std::shared_ptr<const talvaris::PlatformOwnerModuleCatalogSnapshot> catalogueOf(int count) {
  std::vector<talvaris::CommercialModuleDefinition> definitions;
  std::vector<talvaris::PlatformTechnicalCatalogRegistryEntry> mirror;
  for (int i = 0; i < count; ++i) {
    const std::string key = "modul_" + std::to_string(i);
    talvaris::CommercialModuleDefinition d{.id =
                                               talvaris::CatalogModuleId::require("d-" + std::to_string(i))};
    d.moduleKey = key;
    d.name = "Moduł katalogu " + std::to_string(i);
    d.moduleType = i % 5 == 0 ? "custom" : "standard";
    d.lifecycleStatus = i % 3 == 0 ? "planned" : "active";
    d.visibility = i % 2 == 0 ? "public" : "selected_organizations";
    d.displayOrder = i;
    definitions.push_back(std::move(d));
    if (i % 4 == 0)
      mirror.push_back({.technicalKey = key, .itemKind = "module", .technicalModuleType = "standard"});
  }
  auto modules = std::make_shared<const talvaris::ModuleRegistry>(
      std::vector<std::shared_ptr<const talvaris::TalvarisModule>>{});
  const talvaris::ModulePresetRegistry presets(modules, {});
  return std::make_shared<const talvaris::PlatformOwnerModuleCatalogSnapshot>(
      talvaris::PlatformOwnerModuleCatalogProjection{}.project({}, definitions, *modules, presets, {},
                                                               mirror));
}

void BM_ModuleCatalogViewFirstFrame(benchmark::State& state) {
  talvaris::platform_offer::ModuleCatalogViewOptions options{
      .snapshot = catalogueOf(static_cast<int>(state.range(0)))};
  kit::ui::WidgetPtr view = kit::ui::make<kit::ui::ProviderScope>(
      kit::ui::make<kit::ui::SingleChildScrollView>(
          kit::ui::make<talvaris::platform_offer::ModuleCatalogManagementView>(std::move(options))),
      std::vector<kit::Override>{});
  talvaris::bench::measureFirstFrame(state, talvaris::bench::inPolishMaterialApp(std::move(view)), "items");
}
// 30 is the reference of the same run; 300 may cost at most twice its frame.
BENCHMARK(BM_ModuleCatalogViewFirstFrame)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
