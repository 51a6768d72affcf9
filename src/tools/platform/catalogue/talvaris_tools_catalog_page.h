// TalvarisToolsCatalogPage: the one screen through which people reach the tools: the catalogue (search,
// categories, the compact commerce panel) or one tool, always under a language bar and in the tools theme.
// Also the catalogue projection the composition binds, the search profiles, the guide and account links.
//
//   make<TalvarisToolsCatalogPage>(TalvarisToolsCatalogPageOptions{.toolKey = ToolKey("sheet_bend")})
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/tools/platform/discovery/find_tools.h"
#include "src/tools/platform/sdk/tool_guide_pages.h"
#include "src/tools/platform/sdk/tool_key.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris {

class TalvarisTool;

struct TalvarisToolsCatalogItem {
  ToolKey key;
  std::string name;  // Polish display name
  bool anonymous = false;
  friend bool operator==(const TalvarisToolsCatalogItem&, const TalvarisToolsCatalogItem&) = default;
};

struct TalvarisToolsCatalog {
  std::shared_ptr<const std::vector<TalvarisToolsCatalogItem>> items =
      std::make_shared<const std::vector<TalvarisToolsCatalogItem>>();
};

TalvarisToolsCatalog projectTalvarisToolsCatalog(
    const std::vector<std::shared_ptr<const TalvarisTool>>& tools);
// Empty until the product composition binds the projection of its registry.
extern const kit::Provider<TalvarisToolsCatalog> talvarisToolsCatalogProvider;

// Keywords per IT utility key (the composition binds the utilities' aliases; none without it).
extern const kit::Provider<std::vector<std::pair<std::string, std::string>>> itUtilitySearchAliasesProvider;
// The catalogue's vocabulary for tools beyond the built-in table; later rows replace earlier ones.
ToolSearchProfiles talvarisToolsSearchProfiles(
    const std::vector<std::pair<std::string, std::string>>& aliases);

// Where tool guides live on the public site, per language ("pl", "en", "de"): a path prefix. A setting.
struct ToolGuidePaths {
  std::string pl = "/poradniki";
  std::string en = "/en/guides";
  std::string de = "/de/anleitungen";
};
extern const kit::Provider<ToolGuidePaths> toolGuidePathsProvider;
// The guide pages of the tools that run in the browser, in the catalogue's order.
std::span<const ToolGuidePage> browserToolGuidePages();
// A browser tool's guide page on the site (its path in the language, else the English one); none for another
// key.
std::optional<std::string> browserToolGuideUri(std::string_view key, std::string_view publicSiteUrl,
                                               std::string_view language);
// The guide of a tool page: the tool's own (asked from the registry), else a browser tool's page; none for
// the catalogue, for not-found and for tools without one.
std::optional<std::string> toolGuideUri(const ToolRegistry& registry, const std::optional<ToolKey>& key,
                                        bool notFound, std::string_view publicSiteUrl,
                                        const ToolGuidePaths& paths, std::string_view language);
// The web application's sign-in address returning to the tools address, with `lang`; none without a host.
std::optional<std::string> toolsAccountLink(std::string_view webAppHost, const std::optional<ToolKey>& key,
                                            std::string_view language);

struct TalvarisToolsCatalogPageOptions {
  std::optional<ToolKey> toolKey{};
  bool notFound = false;
  // Absent: push a new page for the tool.
  std::function<void(const ToolKey&)> onOpenTool{};
  // Absent: pop the navigator when a tool is shown; none for the catalogue.
  std::function<void()> onBack{};
};

class TalvarisToolsCatalogPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit TalvarisToolsCatalogPage(TalvarisToolsCatalogPageOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const TalvarisToolsCatalogPageOptions options;
};

}  // namespace talvaris
