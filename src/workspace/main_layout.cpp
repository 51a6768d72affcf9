// The workspace shell.
#include "src/workspace/main_layout.h"

#include "kit/os/platform_state.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/consumer.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "src/core/app_lifecycle_provider.h"
#include "src/organizations/organization_member_capability_polling_host.h"
#include "src/workspace/personal_credit_badge.h"
#include "src/workspace/sidebar_menu.h"
#include "src/workspace/texts/workspace_shell_strings.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Holds what must last longer than one build: the polling host and the lifecycle subscription.
// Both start in initState and end in dispose, so re-verification runs exactly as long as the shell
// is mounted.
class MainLayoutState final : public ConsumerState<MainLayout> {
 public:
  void initState() override {
    host_ = std::make_unique<OrganizationMemberCapabilityPollingHost>(
        ref().container(), std::chrono::seconds(MainLayout::reverificationSeconds));
    // The provider may hold no lifecycle. The host then still exists, but nothing calls its
    // onResumed.
    if (std::shared_ptr<kit::AppLifecycle> lifecycle = ref().read(appLifecycleProvider)) {
      // Takes the state at mount as the starting point, so a "resumed" report that arrives while
      // the application is already resumed does not count as a return.
      resumed_ = lifecycle->lifecycleState() == kit::AppLifecycleState::resumed;
      lifecycleSubscription_ = lifecycle->lifecycleChanges().listen([this](kit::AppLifecycleState state) {
        const bool resumed = state == kit::AppLifecycleState::resumed;
        // Acts only on the change into resumed: hidden then resumed calls the host once, a second
        // resumed in a row does not.
        if (resumed && !resumed_ && host_) host_->onResumed();
        resumed_ = resumed;
      });
    }
  }
  void dispose() override {
    // Cancelled before the host goes, because the listener captures this and uses host_.
    lifecycleSubscription_.cancel();
    host_.reset();
  }

  // One scaffold at every width: only the sidebar, the app bar and the drawer come and go (keyed), so the
  // page keeps its element, and its state, when the window crosses the breakpoint.
  WidgetPtr build(BuildContext& context) override {
    // The bound is inclusive: 800 is wide, 799 is narrow.
    const bool wide = MediaQuery::of(context).size.width >= MainLayout::breakpoint;
    WidgetList row;
    if (wide) {
      row.push_back(
          keyed<SidebarMenu>(Key("workspace-shell-wide"),
                             SidebarMenuOptions{.header = make<PersonalCreditBadge>(Color{0xFFFFFFFF})}));
    }
    row.push_back(make<Expanded>(widget().child));
    ScaffoldOptions options{
        .body = make<Row>(std::move(row), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch})};
    if (!wide) {
      // Copied into a string that the builder's closure owns, since the closure runs after this
      // build has returned.
      const std::string openMenu(WorkspaceShellStrings::of(context).openMenu());
      // The Builder supplies a context below the Scaffold. The context of this build lies above
      // it, so a lookup from there would not find the scaffold whose drawer is to open.
      WidgetPtr menuButton = make<Builder>([openMenu](BuildContext& inner) -> WidgetPtr {
        return keyed<IconButton>(
            Key("workspace-open-menu"), "menu",
            IconButtonOptions{.onPressed =
                                  [&inner] {
                                    // Without a scaffold above the button the press does nothing.
                                    if (ScaffoldState* scaffold = Scaffold::maybeOf(inner))
                                      scaffold->openDrawer();
                                  },
                              .tooltip = openMenu});
      });
      options.appBar =
          keyed<AppBar>(Key("workspace-shell-narrow"),
                        AppBarOptions{.title = "Talvaris",
                                      .leading = std::move(menuButton),
                                      .actions = {make<PersonalCreditBadge>(), make<SizedBox>(8, -1)}});
      options.drawer =
          make<Drawer>(make<SidebarMenu>(SidebarMenuOptions{.inDrawer = true}), SidebarMenu::width);
    }
    return keyed<Scaffold>(Key("workspace-shell"), std::move(options));
  }

 private:
  std::unique_ptr<OrganizationMemberCapabilityPollingHost> host_;
  kit::Subscription lifecycleSubscription_;
  bool resumed_ = true;
};

}  // namespace

std::unique_ptr<StateBase> MainLayout::createState() const {
  return std::make_unique<MainLayoutState>();
}

}  // namespace talvaris
