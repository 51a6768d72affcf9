// The tools page.
#include "src/app/tools/talvaris_tools_page.h"

#include <map>

#include "src/app/tools/talvaris_tools_bindings.h"
#include "src/tools_sdk/host/talvaris_tools_host.h"
#include "src/tools_sdk/tool_route.h"

namespace talvaris {

namespace {

// Shows the tools host for the current route selection and keeps that selection as the page's only
// state. The path gives the first selection in initState; after that the host's openTool and back
// callbacks replace it through setState, which leads to a new build. Each build watches the
// registry and the services of its tools, then hands both to the host as options.
class TalvarisToolsPageState final : public kit::ui::ConsumerState<TalvarisToolsPage> {
 public:
  void initState() override { selection_ = ToolRouteSelection::parse(widget().path); }

  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    kit::ui::WidgetRef& r = ref();
    std::shared_ptr<const ToolRegistry> registry = r.watch(talvarisToolsHistoryRegistryProvider);
    // Services are watched here, during build, because the host may call servicesFor later; the
    // shared pointer keeps the finished map alive for as long as that callback.
    auto services = std::make_shared<std::map<ToolKey, ToolHostServices>>();
    for (const auto& tool : registry->tools()) {
      const ToolKey key = tool->manifest().key();
      services->emplace(key, r.watch(talvarisToolServicesProvider(key)));
    }
    TalvarisToolsHostOptions options{
        .registry = registry,
        .servicesFor =
            [services](const TalvarisTool& tool) {
              auto it = services->find(tool.manifest().key());
              return it == services->end() ? ToolHostServices{} : it->second;
            },
        .selectedKey = selection_.toolKey,
        .notFound = selection_.kind == ToolRouteKind::notFound,
        .openTool =
            [this](const ToolKey& key) {
              // The host can call back after the page has gone, when setState must not run.
              if (mounted()) setState([&] { selection_ = {.kind = ToolRouteKind::product, .toolKey = key}; });
            },
    };
    if (selection_.kind == ToolRouteKind::catalog) {
      if (const ToolsCatalogHeaderBuilder header = r.watch(talvarisToolsCatalogHeaderProvider)) {
        options.catalogHeader = header();
      }
    }
    // A path that was not found also gets the way back, not just an open tool.
    if (selection_.kind != ToolRouteKind::catalog) {
      options.back = [this] {
        // The fresh selection drops the old toolKey too.
        if (mounted()) setState([&] { selection_ = {.kind = ToolRouteKind::catalog}; });
      };
    }
    return kit::ui::make<TalvarisToolsHost>(std::move(options));
  }

 private:
  ToolRouteSelection selection_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> TalvarisToolsPage::createState() const {
  return std::make_unique<TalvarisToolsPageState>();
}

}  // namespace talvaris
