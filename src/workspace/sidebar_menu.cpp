// The sidebar menu.
#include "src/workspace/sidebar_menu.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/os/url_launcher.h"
#include "kit/router/router.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/focusable.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_switcher.h"
#include "src/commerce/talvaris_catalog_access_providers.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/l10n/app_localizations.h"

#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/organization_member_capability_session_provider.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_logo.h"
#include "src/workspace/app_router.h"
#include "src/workspace/texts/workspace_keyed_texts.h"
#include "src/workspace/texts/workspace_shell_strings.h"

namespace talvaris {

// Builds the workspace's side panel and decides which of its rows are highlighted. The path
// functions normalize and compare locations; arrangeSidebarModuleSection uses them to turn the
// visible destinations and groups into ordered entries, and SidebarMenuState puts the fixed rows
// around those. A tap runs a callback made during the build: navigateTo closes the drawer, asks
// the current route and then tells the router, while openOutside hands an address to the browser.
// These callbacks run later than the build, so they ask mounted() or a weak reference before they
// touch the widget tree.
std::string sidebarDestinationLabel(const AppLocalizations& localizations,
                                    const TalvarisNavigationDestination& destination) {
  if (WorkspaceTexts::hasKey(destination.displayNameKey))
    return std::string(
        WorkspaceTexts(std::string(localizations.localeName())).text(destination.displayNameKey));
  return resolveModuleDisplayName(localizations, destination.displayNameKey);
}

using namespace kit::ui;
using namespace kit::ui::material;

// Trimming comes first, so that blanks hide neither an empty path nor the slashes at the ends: "
// settings/ " becomes "/settings".
std::string normalizeTalvarisPath(std::string_view path) {
  std::string out(kit::text::trim(path));
  if (out.empty()) return "/";
  if (out.front() != '/') out.insert(out.begin(), '/');
  // The size check keeps "/" from becoming empty. One slash goes, not all of them: "/a//" ends as
  // "/a/".
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

bool isTalvarisModulePathSelected(std::string_view currentPath, std::string_view targetPath) {
  const std::string current = normalizeTalvarisPath(currentPath);
  const std::string target = normalizeTalvarisPath(targetPath);
  if (target == "/") return current == "/";
  // The slash added to the target makes the match end at a whole segment: "/settings" selects
  // "/settings/users" but not "/settings-old".
  return current == target || current.starts_with(target + "/");
}

bool isTalvarisDestinationSelected(const TalvarisNavigationDestination& destination,
                                   const kit::router::Location& current) {
  kit::router::Location target = kit::router::Location::parse(destination.location);
  if (!isTalvarisModulePathSelected(current.path(), target.path())) return false;
  // The check runs one way: the destination's parameters must be in the current location, while
  // further ones there are ignored. A destination "/list?view=open" is selected at
  // "/list?view=open&page=2" but not at "/list?view=closed" or plain "/list".
  for (const auto& [key, value] : target.query().entries()) {
    if (current.query().get(key) != value) return false;
  }
  return true;
}

namespace {

// Decides whether a child shown by a group is one of the visible destinations. The query is left
// out of the comparison, so a group may show a destination with other parameters and still match
// it by module, target and path.
bool sameDestination(const TalvarisNavigationDestination& a, const TalvarisNavigationDestination& b) {
  return a.moduleKey == b.moduleKey && a.targetKey == b.targetKey &&
         kit::router::Location::parse(a.location).path() == kit::router::Location::parse(b.location).path();
}

}  // namespace

// The returned group entries point into `groups`, so that vector must stay alive and unchanged
// while they are used. With a, b and c visible and one group claiming a and c, the result is the
// group with both children, then b.
std::vector<SidebarModuleEntry> arrangeSidebarModuleSection(
    const std::vector<TalvarisNavigationDestination>& visible,
    const std::vector<TalvarisNavigationGroup>& groups, const kit::router::Location& current) {
  std::vector<const TalvarisNavigationGroup*> taking;
  for (const TalvarisNavigationGroup& group : groups) {
    // The predicate sees the whole visible list. A group whose isVisible is unset takes no part,
    // and its destinations then stand alone.
    if (group.isVisible && group.isVisible(visible)) taking.push_back(&group);
  }
  std::vector<SidebarModuleEntry> entries;
  std::set<const TalvarisNavigationGroup*> placed;
  for (const TalvarisNavigationDestination& destination : visible) {
    const TalvarisNavigationGroup* claimant = nullptr;
    // The loop does not stop at the first claimant, because a second one must be found and
    // reported; otherwise the order of the groups would silently decide where the destination
    // goes.
    for (const TalvarisNavigationGroup* group : taking) {
      if (!group->contains || !group->contains(destination)) continue;
      if (claimant) throw kit::StateError("Overlapping navigation groups");
      claimant = group;
    }
    if (!claimant) {
      entries.emplace_back(
          SidebarDestinationEntry{destination, isTalvarisDestinationSelected(destination, current)});
      continue;
    }
    // A failed insert means the group was placed at an earlier member. That entry already holds
    // all its members, so this destination adds nothing.
    if (!placed.insert(claimant).second) continue;
    std::vector<TalvarisNavigationDestination> members;
    // Members are gathered from the whole visible list and keep its order. `contains` is known to
    // be set here, since the claimant was found by calling it.
    for (const TalvarisNavigationDestination& d : visible) {
      if (claimant->contains(d)) members.push_back(d);
    }
    // An arrangement may reorder members or leave some out. One left out shows nowhere in the
    // section, because its group has claimed it and it gets no entry of its own.
    std::vector<TalvarisNavigationDestination> children =
        claimant->arrange ? claimant->arrange(members) : members;
    SidebarGroupEntry group;
    group.group = claimant;
    for (const TalvarisNavigationDestination& child : children) {
      bool authorized = false;
      // What arrange returns is checked against the visible list before it becomes an entry, so a
      // group cannot show a destination the visible list lacks. The comparison covers all of
      // `visible`, not just this group's members.
      for (const TalvarisNavigationDestination& d : visible)
        authorized = authorized || sameDestination(child, d);
      if (!authorized) throw kit::StateError("Navigation group introduced an unauthorized destination");
      const bool highlighted = isTalvarisDestinationSelected(child, current);
      // One highlighted child is enough to open the group, so the current page's row is not hidden
      // when the tile is first built.
      group.initiallyExpanded = group.initiallyExpanded || highlighted;
      group.children.push_back({child, highlighted});
    }
    entries.emplace_back(std::move(group));
  }
  return entries;
}

namespace {

constexpr Color kSidebarBackground{0xFF081F3D};
constexpr Color kSidebarText{0xFFFFFFFF};
constexpr Color kSidebarHighlight{0x2EFFFFFF};

TextStyle sidebarTextStyle(bool highlighted) {
  TextStyle style;
  style.fontSize = 14;
  style.fontWeight = highlighted ? 600 : 400;
  style.color = kSidebarText;
  return style;
}

// One row of the panel: icon and label, a translucent background when highlighted.
WidgetPtr sidebarEntry(const std::string& key, const std::string& icon, const std::string& label,
                       bool highlighted, std::function<void()> onTap, double indent = 0,
                       WidgetPtr trailing = nullptr) {
  // The label takes the width left over and is cut to one line with an ellipsis, so a long name
  // does not push the trailing icon out of the row.
  WidgetList row{
      make<Icon>(icon, IconOptions{.size = 20, .color = kSidebarText}), make<SizedBox>(12, -1),
      make<Expanded>(make<Text>(
          label, TextOptions{.style = sidebarTextStyle(highlighted), .maxLines = 1, .ellipsis = true}))};
  if (trailing) row.push_back(std::move(trailing));
  BoxDecoration decoration;
  if (highlighted) decoration.color = kSidebarHighlight;
  decoration.borderRadius = BorderRadius::circular(8);
  // The same onTap serves the pointer and, through Focusable's onActivate, the focused row.
  // `callbacks` is therefore passed without a move, as its onTap is read again further inside the
  // same expression.
  GestureDetector::Callbacks callbacks;
  callbacks.onTap = std::move(onTap);
  return keyed<GestureDetector>(
      Key(key), callbacks,
      make<Padding>(
          EdgeInsets::symmetric(8, 1),
          make<kit::ui::material::Focusable>(
              make<Container>(ContainerOptions{.padding = EdgeInsets::only(12 + indent, 10, 12, 10),
                                               .decoration = decoration},
                              make<Row>(std::move(row))),
              kit::ui::material::FocusableOptions{.onActivate = callbacks.onTap, .ringColor = kSidebarText})),
      HitTestBehavior::opaque);
}

std::string destinationLabel(BuildContext& context, const TalvarisNavigationDestination& destination) {
  return sidebarDestinationLabel(AppLocalizations::of(context), destination);
}

// A group's expandable entry; its key carries the snapshot, so its expansion starts afresh per context.
class SidebarGroupTile final : public StatefulWidget {
 public:
  SidebarGroupTile(std::string label, std::string icon, std::vector<WidgetPtr> children,
                   bool initiallyExpanded)
      : label(std::move(label)),
        icon(std::move(icon)),
        children(std::move(children)),
        initiallyExpanded(initiallyExpanded) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::string label, icon;
  const std::vector<WidgetPtr> children;
  const bool initiallyExpanded;
};

class SidebarGroupTileState final : public State<SidebarGroupTile> {
 public:
  // Read once, when the state is created. Later rebuilds under the same key may bring another
  // initial value, but they leave expanded_ as the user last toggled it.
  void initState() override { expanded_ = widget().initiallyExpanded; }
  WidgetPtr build(BuildContext&) override {
    // The toggle row is passed as not highlighted in every case; the highlight belongs to the
    // children below it.
    WidgetList column{sidebarEntry(
        "sidebar-group-toggle", widget().icon, widget().label, false,
        [this] { setState([this] { expanded_ = !expanded_; }); }, 0,
        make<Icon>(expanded_ ? "expand_less" : "expand_more",
                   IconOptions{.size = 20, .color = kSidebarText}))};
    // Children of a collapsed group are left out of the tree, not just hidden.
    if (expanded_) {
      for (const WidgetPtr& child : widget().children) column.push_back(child);
    }
    return make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch});
  }

 private:
  bool expanded_ = false;
};

std::unique_ptr<StateBase> SidebarGroupTile::createState() const {
  return std::make_unique<SidebarGroupTileState>();
}

std::string webAddress(const std::string& hostOrUrl, const std::string& path) {
  std::string base(kit::text::trim(hostOrUrl));
  if (base.empty()) return {};
  if (!base.starts_with("http://") && !base.starts_with("https://")) base = "https://" + base;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + path;
}

// Keeps just the scroll controller and the weak reference factory between builds; the rows are
// worked out anew from the providers and the router each time.
class SidebarMenuState final : public ConsumerState<SidebarMenu> {
 public:
  WidgetPtr build(BuildContext& context) override {
    WidgetRef& r = ref();
    const WorkspaceTexts b4 = WorkspaceTexts::ofScope(context);
    const WorkspaceShellStrings shell = WorkspaceShellStrings::of(context);
    std::shared_ptr<kit::router::Router> router = r.read(appRouterProvider);
    // The highlights below compare against the location as it stands at this build.
    const kit::router::Location current = router->state().uri;
    const std::string path = current.path();
    const std::optional<PlatformContext> platformContext = r.watch(activeOrganizationPlatformContextProvider);
    const OrganizationMembership* membership =
        platformContext ? platformContext->activeMembership() : nullptr;
    // Without a platform context, an active membership or the owner role this is false, and the
    // catalogue, build system, commerce and settings rows are left out.
    const bool owner = membership && membership->isActive && membership->role == MembershipRole::owner;

    WidgetList items{
        make<Padding>(EdgeInsets::all(16), make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{
                                               .size = 40, .color = kSidebarText})),
        make<Padding>(EdgeInsets::symmetric(12, 0), make<ActingContextSwitcher>(ActingContextSwitcherOptions{
                                                        .compact = true, .foreground = kSidebarText}))};
    if (widget().options.header && !widget().options.inDrawer) {
      items.push_back(make<Padding>(EdgeInsets::symmetric(12, 8), widget().options.header));
    }
    items.push_back(make<SizedBox>(-1, 8));
    items.push_back(sidebarEntry("sidebar-dashboard", "dashboard",
                                 std::string(b4.text("organizationDashboard")),
                                 normalizeTalvarisPath(path) == "/", navigateTo(context, "/")));
    // The catalogue entry: an owner whom the catalogue's browse rules let in.
    if (owner && r.watch(currentTalvarisCatalogBrowseAccessProvider).canBrowse) {
      items.push_back(sidebarEntry("sidebar-module-catalog", "add_box", std::string(shell.catalogAdd()),
                                   isTalvarisModulePathSelected(path, "/module-catalog"),
                                   navigateTo(context, "/module-catalog")));
    }
    appendModuleSection(context, current, items);
    // The build system and commerce rows light up on their exact path only, while settings also
    // lights up below its own: "/settings/users" highlights its row, "/commerce/x" does not.
    if (owner) {
      items.push_back(sidebarEntry("sidebar-build-system", "dashboard_customize",
                                   std::string(PublicOfferStrings::of(context).text("buildSystem")),
                                   normalizeTalvarisPath(path) == "/build-system",
                                   navigateTo(context, "/build-system")));
      items.push_back(sidebarEntry("sidebar-commerce", "credit_card", std::string(b4.text("commerce")),
                                   normalizeTalvarisPath(path) == "/commerce",
                                   navigateTo(context, "/commerce")));
      items.push_back(
          sidebarEntry("sidebar-settings", "settings", std::string(b4.text("organizationSettings")),
                       isTalvarisModulePathSelected(path, "/settings"), navigateTo(context, "/settings")));
    }
    const AppSettings settings = r.read(appSettingsProvider);
    // The website and tools rows open outside the app, so no location of the router can highlight
    // them.
    items.push_back(sidebarEntry("sidebar-website", "public", std::string(b4.text("website")), false,
                                 openOutside(webAddress(settings.publicSiteUrl, ""))));
    items.push_back(sidebarEntry("sidebar-tools", "design_services", std::string(shell.tools()), false,
                                 openOutside(webAddress(settings.webAppHost, "/tools"))));
    items.push_back(make<Padding>(EdgeInsets::symmetric(16, 4), make<Divider>()));
    // Fetched during the build and captured, so the tap itself needs no provider lookup.
    std::shared_ptr<SessionController> session = r.read(sessionControllerProvider.notifier());
    const bool inDrawer = widget().options.inDrawer;
    items.push_back(sidebarEntry("sidebar-logout", "logout", std::string(b4.text("logout")), false,
                                 [this, session, inDrawer] {
                                   // The drawer is closed before the logout starts, because
                                   // closeDrawer needs this panel still mounted and a session
                                   // change may rebuild what is around it. The logout is spawned,
                                   // not awaited.
                                   if (inDrawer) closeDrawer();
                                   kit::spawn(session->logout());
                                 }));
    items.push_back(make<SizedBox>(-1, 16));

    // The scroll bar and the scroll view must share one controller, or the bar would not follow
    // the content.
    return keyed<Container>(
        Key("sidebar-menu"), ContainerOptions{.color = kSidebarBackground, .width = SidebarMenu::width},
        make<Scrollbar>(make<SingleChildScrollView>(
                            make<Column>(std::move(items),
                                         FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch}),
                            ScrollOptions{.controller = scroll_}),
                        scroll_));
  }

 private:
  // Adds one of four things: a progress bar, a failure text with a retry button, the divider with
  // the module rows, or nothing. All providers are watched before the first return, so the panel
  // follows the same sources whichever of these is shown.
  void appendModuleSection(BuildContext& context, const kit::router::Location& current, WidgetList& items) {
    WidgetRef& r = ref();
    const auto& destinations = r.watch(currentTalvarisNavigationDestinationsProvider);
    const std::vector<TalvarisNavigationGroup>& groups = r.watch(talvarisNavigationGroupsProvider);
    std::shared_ptr<OrganizationMemberCapabilitySession> session =
        r.watch(organizationMemberCapabilitySessionProvider);
    const ActiveOrganizationContextSnapshot snapshot = r.watch(activeOrganizationContextSnapshotProvider);
    // A missing session counts as not confirmed. A confirmed one lets the code pass the loading
    // and error branches, so destinations that still carry a value during a reload stay on screen
    // instead of giving way to a progress bar or an error.
    const bool confirmed = session && session->isConfirmedFor(session->authEpoch(), snapshot);
    if (destinations.isLoading() && !confirmed) {
      items.push_back(
          keyed<Padding>(Key("sidebar-modules-loading"), EdgeInsets::symmetric(16, 8),
                         make<LinearProgressIndicator>(
                             std::nullopt, ProgressOptions{.color = kSidebarText, .strokeWidth = 2})));
      return;
    }
    if (destinations.hasError() && !confirmed) {
      const WorkspaceTexts b4 = WorkspaceTexts::ofScope(context);
      // The function is captured by value, so the retry button can call it after this build has
      // ended.
      auto invalidate = r.read(invalidateTalvarisModuleAccessSourcesProvider);
      items.push_back(keyed<Padding>(
          Key("sidebar-modules-failed"), EdgeInsets::symmetric(16, 8),
          make<Column>(
              WidgetList{make<Text>(std::string(b4.text("menuLoadFailed")),
                                    TextOptions{.style = sidebarTextStyle(false)}),
                         keyed<TextButton>(
                             Key("sidebar-modules-retry"), std::string(b4.text("retry")),
                             ButtonOptions{.onPressed = [invalidate] { invalidate(); },
                                           .icon = make<Icon>(
                                               "refresh", IconOptions{.size = 18, .color = kSidebarText})})},
              FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start})));
      return;
    }
    const std::vector<TalvarisNavigationDestination>* visible = destinations.valueOrNull();
    // Reached without a value when a confirmed session has nothing loaded yet. Returning before
    // the divider is added avoids a separator with no rows under it.
    if (!visible || visible->empty()) return;
    items.push_back(make<Padding>(EdgeInsets::symmetric(16, 4), make<Divider>()));
    const std::string language = LocaleScope::of(context);
    // The entries point into `groups`, which outlives this loop. A StateError from the arrangement
    // is not caught here and leaves the build.
    for (const SidebarModuleEntry& entry : arrangeSidebarModuleSection(*visible, groups, current)) {
      if (const auto* single = std::get_if<SidebarDestinationEntry>(&entry)) {
        items.push_back(destinationEntry(context, *single, 0));
        continue;
      }
      const auto& group = std::get<SidebarGroupEntry>(entry);
      // Children are indented by 20, which gives a left padding of 12 + 20 = 32, against 12 for a
      // destination that stands alone.
      std::vector<WidgetPtr> children;
      for (const SidebarDestinationEntry& child : group.children)
        children.push_back(destinationEntry(context, child, 20));
      // A group with key "sales" gets "sidebar-group-sales-7" at epoch 7 and
      // "sidebar-group-sales-8" at epoch 8, so the change of epoch makes a new tile that reads
      // initiallyExpanded again. A group without a label function shows its key.
      items.push_back(keyed<SidebarGroupTile>(
          Key("sidebar-group-" + group.group->key + "-" + std::to_string(snapshot.epoch)),
          group.group->label ? group.group->label(language) : group.group->key, group.group->icon,
          std::move(children), group.initiallyExpanded));
    }
  }

  WidgetPtr destinationEntry(BuildContext& context, const SidebarDestinationEntry& entry, double indent) {
    const TalvarisNavigationDestination& d = entry.destination;
    return sidebarEntry("sidebar-destination-" + d.itemKey.value(), d.icon, destinationLabel(context, d),
                        entry.highlighted, navigateTo(context, d.location), indent);
  }

  // The router, the location and the drawer flag are captured at build time. The order of the
  // steps matters: close the drawer, ask the page, clear the routes stacked above the first, then
  // go.
  std::function<void()> navigateTo(BuildContext&, std::string location) {
    std::shared_ptr<kit::router::Router> router = ref().read(appRouterProvider);
    const bool inDrawer = widget().options.inDrawer;
    return [this, router, location, inDrawer] {
      if (inDrawer) closeDrawer();
      // Going elsewhere leaves the page: a guard of the page (an unsaved draft) may hold it back and ask.
      if (mounted()) {
        // A refusal ends the tap here, before any route is popped or the location changes; a
        // drawer is already closed by then. With no route around the panel there is nobody to ask,
        // and the navigation goes on.
        if (RoutePtr route = material::routeOf(context()); route && !route->requestLeave()) return;
      }
      // Routes stacked over the navigator's first one would otherwise stay above the new page.
      // mounted() is asked again because requestLeave has run in between.
      if (!inDrawer && mounted()) {
        if (NavigatorState* navigator = Navigator::maybeOf(context(), true))
          navigator->popUntil([](const Route& route) { return route.isFirst(); });
      }
      router->go(location);
    };
  }

  // Does nothing when the panel is unmounted, no scaffold is around it or the drawer is not open,
  // so callers need not check first.
  void closeDrawer() {
    if (!mounted()) return;
    if (ScaffoldState* scaffold = Scaffold::maybeOf(context()); scaffold && scaffold->isDrawerOpen())
      scaffold->closeDrawer();
  }

  // Opens the address in the browser; where none opens, or no address is set, a snack bar says so.
  std::function<void()> openOutside(std::string url) {
    // The coroutine gets a weak reference instead of `this`, as the launch may take longer than
    // the panel lives.
    return [this, url] {
      if (mounted()) kit::spawn(launchOrSay(weak_.get(), url));
    };
  }

  // Static, with its parameters taken by value: they are kept in the coroutine's frame and stay
  // valid across the co_await, where a raw `this` might not.
  static kit::Future<void> launchOrSay(kit::WeakRef<SidebarMenuState> weak, std::string url) {
    SidebarMenuState* self = weak.get();
    if (self == nullptr) co_return;
    std::shared_ptr<kit::UrlLauncher> launcher;
    try {
      // A provider that throws StateError is treated as having no launcher, so the user gets the
      // snack bar and not an unhandled error.
      launcher = self->ref().read(appUrlLauncherProvider);
    } catch (const kit::StateError&) {
      launcher = nullptr;
    }
    bool opened = false;
    // With an empty address or no launcher, `opened` stays false and the code goes straight to the
    // message. A launch that throws ends the same way as one that returns false.
    if (!url.empty() && launcher) {
      try {
        opened = co_await launcher->launch(url);
      } catch (const kit::Error&) {
        opened = false;
      }
    }
    // The panel may have gone during the wait, so the earlier pointer must not be used; it is
    // fetched again before any access to the context.
    self = weak.get();
    if (opened || self == nullptr || !self->mounted()) co_return;
    const WorkspaceShellStrings shell = WorkspaceShellStrings::of(self->context());
    // An empty address gets its own message; otherwise the address is appended, so the user can
    // see which one did not open.
    std::string text =
        url.empty() ? std::string(shell.noWebAddress()) : std::string(shell.browserNotOpened()) + url;
    // With no messenger above the panel the message is dropped without an error.
    if (auto* messenger = self->context().findAncestorStateOfType<ScaffoldMessengerState>())
      kit::spawn(messenger->showSnackBar({.content = std::move(text)}));
  }

  // Held by the state and not made in build, so the scroll position survives rebuilds.
  std::shared_ptr<ScrollController> scroll_ = std::make_shared<ScrollController>();
  kit::WeakFactory<SidebarMenuState> weak_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<StateBase> SidebarMenu::createState() const {
  return std::make_unique<SidebarMenuState>();
}

}  // namespace talvaris
