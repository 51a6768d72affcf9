// ModulePresetEditorPage: the full page on which the operator writes a new draft preset or edits the
// current draft version of one: key (new presets only), name, description, recipe type (new presets
// only), visibility, target organizations and modules. The local checks and the preset policy run before
// any call; the page closes with true after a confirmed save and stays with the input after a refusal.
//
//   material::RoutePtr route = material::pageRoute(
//       [entry](kit::ui::BuildContext&) { return make<ModulePresetEditorPage>(entry, ready, {}); });
//   kit::Future<std::optional<bool>> editing = material::Navigator::of(context).push<bool>(std::move(route));
#pragma once

#include <memory>
#include <optional>

#include "kit/ui/consumer.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris::platform_offer {

class ModulePresetEditorPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  ModulePresetEditorPage(std::optional<module_presets::DurablePresetCatalogEntry> entry,
                         module_presets::PresetCatalogCategory category,
                         OrderedKeySet<ModuleKey> initialModules)
      : entry(std::move(entry)), category(category), initialModules(std::move(initialModules)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;

  const std::optional<module_presets::DurablePresetCatalogEntry> entry;
  const module_presets::PresetCatalogCategory category;
  const OrderedKeySet<ModuleKey> initialModules;
};

}  // namespace talvaris::platform_offer
