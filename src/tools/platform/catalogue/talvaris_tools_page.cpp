// The tools page.
#include "src/tools/platform/catalogue/talvaris_tools_page.h"

#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"
#include "src/tools/platform/sdk/tool_route.h"

namespace talvaris {

namespace {

// The address is parsed once, in initState; from then on the selection alone decides what build
// shows, and opening a tool or going back replaces the whole selection without touching the path.
class TalvarisToolsPageState final : public kit::ui::ConsumerState<TalvarisToolsPage> {
 public:
  void initState() override { selection_ = ToolRouteSelection::parse(widget().path); }

  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    TalvarisToolsCatalogPageOptions options{
        .toolKey = selection_.toolKey,
        .notFound = selection_.kind == ToolRouteKind::notFound,
        .onOpenTool =
            [this](const ToolKey& key) {
              // The callback can outlive this state in the tree, so it checks mounted() before
              // calling setState.
              if (mounted()) setState([&] { selection_ = {.kind = ToolRouteKind::product, .toolKey = key}; });
            },
    };
    // The catalogue gets no onBack; a product and the not-found page both return to it.
    if (selection_.kind != ToolRouteKind::catalog) {
      options.onBack = [this] {
        if (mounted()) setState([&] { selection_ = {.kind = ToolRouteKind::catalog}; });
      };
    }
    return kit::ui::make<TalvarisToolsCatalogPage>(std::move(options));
  }

 private:
  ToolRouteSelection selection_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> TalvarisToolsPage::createState() const {
  return std::make_unique<TalvarisToolsPageState>();
}

}  // namespace talvaris
