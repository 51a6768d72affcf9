// The platform operator's home: its gate and its tabbed panel.
#include "src/workspace/platform_owner_home_page.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/tabs.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/organizations/platform_context_providers.h"
#include "src/workspace/authenticated_session_home.h"
#include "src/workspace/texts/workspace_keyed_texts.h"
#include "src/workspace/workspace_route_page.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Shows the platform operator's tabbed home, or a refusal when the resolved context is not the
// platform owner's. The page watches the context and builds the panel only behind that gate; the
// panel picks its first tab once, then builds one label and one page for each row of a fixed
// table. Modules supply page contents through a provider and are matched to rows by key. The
// table's order, the tab controller's length and the indexes returned for a landing have to agree.
struct PlatformOwnerTab {
  const char* key;
  const char* label;  // a WorkspaceTexts key
};

// platformOwnerHomeInitialTab returns 0, 1 and 2 as positions in this table, so moving one of the
// first three rows means changing that switch too. A module's content whose key is not listed here
// is never shown.
constexpr PlatformOwnerTab kPlatformOwnerTabs[] = {
    {"platform-admin-tab-organizations", "Organizacje"},
    {"platform-admin-tab-offer", "Oferta"},
    {"platform-admin-tab-operations", "Operacje platformy"},
    {"platform-admin-tab-settings", "Ustawienia"},
    {"platform-admin-tab-industrial-network", "adminInventoryTitle"},
    {"platform-admin-tab-personal-accounts", "Konta osobiste"},
};
// Derived from the table, so a new row lengthens the tab controller along with the labels and
// pages.
constexpr int kPlatformOwnerTabCount = static_cast<int>(std::size(kPlatformOwnerTabs));

// The panel; its tab controller lives as long as it does, so a landing recorded while it is shown does not
// switch the tab.
class PlatformOwnerHomePanel final : public ConsumerStatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class PlatformOwnerHomePanelState final : public ConsumerState<PlatformOwnerHomePanel> {
 public:
  void initState() override {
    // Uses read, not watch, because the result is only the starting position.
    const int initial = platformOwnerHomeInitialTab(ref().read(platformContextResolutionStateProvider),
                                                    ref().read(platformAdministrationLandingProvider));
    tabs_ = std::make_shared<TabController>(kPlatformOwnerTabCount, initial);
  }

  WidgetPtr build(BuildContext& context) override {
    const WorkspaceTexts strings = WorkspaceTexts::ofScope(context);
    const std::vector<PlatformOwnerHomeTab>& contents = ref().watch(platformOwnerHomeTabsProvider);
    std::vector<Tab> labels;
    std::vector<WidgetPtr> pages;
    for (const PlatformOwnerTab& tab : kPlatformOwnerTabs) {
      std::string label(strings.textOrKey(tab.label));
      labels.push_back({label});
      // An entry with an empty content function counts as unfilled, which also keeps the calls
      // below from invoking an empty function. If two entries carry the same key, the first with
      // content wins.
      const auto filled =
          std::find_if(contents.begin(), contents.end(),
                       [&tab](const PlatformOwnerHomeTab& c) { return c.tabKey == tab.key && c.content; });
      // Each area scrolls on its own.
      if (filled == contents.end()) {
        pages.push_back(keyed<SingleChildScrollView>(Key(tab.key), make<WorkspacePageNotInBuild>(label)));
      } else if (filled->scrollsItself) {
        // The zero padding changes no layout; it carries the tab's key without adding a second
        // scroll view around content that scrolls itself.
        pages.push_back(keyed<Padding>(Key(tab.key), EdgeInsets::all(0), filled->content()));
      } else {
        pages.push_back(keyed<SingleChildScrollView>(Key(tab.key), filled->content()));
      }
    }
    return keyed<Scaffold>(
        Key("platform-owner-home"),
        ScaffoldOptions{.appBar = make<AuthenticatedSessionAppBar>(
                            make<Text>(std::string(strings.text("administracjaTalvarisem"))),
                            make<TabBar>(std::move(labels), tabs_, true)),
                        .body = make<TabBarView>(std::move(pages), tabs_)});
  }

 private:
  // Shared by the tab bar and the tab view, which keeps the selected label and the visible page in
  // step.
  std::shared_ptr<TabController> tabs_;
};

std::unique_ptr<StateBase> PlatformOwnerHomePanel::createState() const {
  return std::make_unique<PlatformOwnerHomePanelState>();
}

}  // namespace

const kit::Provider<std::vector<PlatformOwnerHomeTab>> platformOwnerHomeTabsProvider =
    kit::Provider<std::vector<PlatformOwnerHomeTab>>([](kit::Ref&) {
      // With this default each tab shows its placeholder page.
      return std::vector<PlatformOwnerHomeTab>{};
    }).named("platformOwnerHomeTabsProvider");

bool platformOwnerHomeAccessAllowed(const ResolvedPlatformContextState& state) {
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  return resolved != nullptr && resolved->context.isPlatformOwner();
}

int platformOwnerHomeInitialTab(const ResolvedPlatformContextState& state,
                                const std::optional<PlatformAdministrationLanding>& landing) {
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  // A landing recorded for another identity is ignored, so it cannot choose the tab for the person
  // now signed in.
  if (!resolved || !landing || !landing->appliesTo(resolved->context.identity().id)) return 0;
  // A landing on `offer` gives 1, the row "Oferta". Rows 3 to 5 are reached only by hand, as no
  // section leads to them.
  switch (landing->section()) {
    case PlatformAdministrationSection::organizations:
      return 0;
    case PlatformAdministrationSection::offer:
      return 1;
    case PlatformAdministrationSection::operations:
      return 2;
  }
  return 0;
}

WidgetPtr PlatformOwnerHomePage::build(BuildContext& context, WidgetRef& ref) const {
  // Watched, so the panel gives way to the refusal as soon as the context stops being the owner's.
  if (platformOwnerHomeAccessAllowed(ref.watch(platformContextResolutionStateProvider)))
    return make<PlatformOwnerHomePanel>();
  return keyed<Scaffold>(Key("platform-owner-home-denied"),
                         ScaffoldOptions{.body = make<Center>(make<Text>(std::string(
                                             WorkspaceTexts::ofScope(context).text("accessUnavailable"))))});
}

}  // namespace talvaris
