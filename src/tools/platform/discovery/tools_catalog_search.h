// ToolsCatalogSearch: the catalogue's search field over a tool list. Each edit re-ranks the registry's
// tools with findTools and hands the builder a registry of the results (the whole registry for an empty
// query); no result shows a short hint instead of the list.
//
//   make<ToolsCatalogSearch>(registry, profiles, [](std::shared_ptr<const ToolRegistry> r) {
//       return make<TalvarisToolsHost>(TalvarisToolsHostOptions{.registry = r}); });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kit/ui/state.h"
#include "src/tools/platform/discovery/find_tools.h"

namespace talvaris {

class ToolRegistry;

using ToolListBuilder = std::function<kit::ui::WidgetPtr(std::shared_ptr<const ToolRegistry>)>;

inline constexpr int kToolsSearchMaxLength = 160;

class ToolsCatalogSearch final : public kit::ui::StatefulWidget {
 public:
  ToolsCatalogSearch(std::shared_ptr<const ToolRegistry> registry, ToolSearchProfiles profiles,
                     ToolListBuilder builder)
      : registry(std::move(registry)), profiles(std::move(profiles)), builder(std::move(builder)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;

  const std::shared_ptr<const ToolRegistry> registry;
  const ToolSearchProfiles profiles;
  const ToolListBuilder builder;
};

// The search screen's texts ("search.label", "search.hint", "search.clear", "search.empty") in a language.
std::string toolsSearchText(std::string_view key, std::string_view language);

}  // namespace talvaris
