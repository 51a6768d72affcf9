// The signed-in home and its root pages.
#include "src/workspace/authenticated_session_home.h"

#include "kit/async/helpers.h"
#include "kit/core/overloaded.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/acting_context_session_binders.h"
#include "src/app/acting_context_switcher.h"
#include "src/app/app_theme.h"
#include "src/app/auth/splash_page.h"
#include "src/app/authenticated_app_surface.h"
#include "src/identity/session_providers.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/shared/controls/app_update_notice.h"
#include "src/workspace/app_router.h"
#include "src/workspace/personal_credit_badge.h"
#include "src/workspace/platform_owner_home_page.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// A text style of the given size, weight and colour.
kit::ui::TextStyle homeTextStyle(double size, int weight, kit::ui::Color color) {
  kit::ui::TextStyle style;
  style.fontSize = size;
  style.fontWeight = weight;
  style.color = color;
  return style;
}

// The controller is read now and the returned callback owns a share of it, so a later press
// doesn't touch ref. A press handler can't wait, so the logout future is spawned and left to run
// on its own.
std::function<void()> logoutAction(WidgetRef& ref) {
  std::shared_ptr<SessionController> session = ref.read(sessionControllerProvider.notifier());
  return [session] { kit::spawn(session->logout()); };
}

// Coordinator and profile id are both taken when the widget is built. A press therefore selects
// the account that was current at that build, and without a signed-in user the callback is still
// there but does nothing.
std::function<void()> personalAccountAction(WidgetRef& ref) {
  std::shared_ptr<ActingContextCoordinator> coordinator = ref.read(actingContextCoordinatorProvider);
  const std::optional<AppUser> user = ref.read(currentUserProvider);
  std::optional<ProfileId> id = user ? std::optional(user->id) : std::nullopt;
  return [coordinator, id] {
    if (id) coordinator->selectPersonalAccount(*id);
  };
}

// One optional button of the root message card; the card decides its look and key, the caller only
// the text and what a press does.
struct RootMessageAction {
  std::string label;
  std::function<void()> onPressed;
};

// The root message card: title, message, the optional actions and always "Wyloguj".
WidgetPtr rootMessageScaffold(BuildContext& context, WidgetRef& ref, const std::string& key,
                              const char* title, const char* message,
                              std::optional<RootMessageAction> primary,
                              std::optional<RootMessageAction> secondary) {
  const WorkspaceTexts strings = WorkspaceTexts::ofScope(context);
  WidgetList children{
      make<Text>(
          std::string(strings.textOrKey(title)),
          TextOptions{.style = Theme::of(context).textTheme.headlineSmall, .align = TextAlign::center}),
      make<SizedBox>(-1, 12),
      make<Text>(std::string(strings.textOrKey(message)), TextOptions{.align = TextAlign::center}),
      make<SizedBox>(-1, 20)};
  // Each optional button brings its own spacer below it, so a missing one leaves no extra gap
  // before the logout button. The keys come from the page's key: "root-failure" gives
  // "root-failure-primary" and "root-failure-secondary".
  if (primary) {
    children.push_back(
        keyed<FilledButton>(Key(key + "-primary"), primary->label,
                            ButtonOptions{.onPressed = primary->onPressed,
                                          .icon = make<Icon>("refresh", IconOptions{.size = 18})}));
    children.push_back(make<SizedBox>(-1, 8));
  }
  if (secondary) {
    children.push_back(keyed<OutlinedButton>(Key(key + "-secondary"), secondary->label,
                                             ButtonOptions{.onPressed = secondary->onPressed}));
    children.push_back(make<SizedBox>(-1, 8));
  }
  children.push_back(keyed<OutlinedButton>(
      Key(key + "-logout"), std::string(strings.text("logout")),
      ButtonOptions{.onPressed = logoutAction(ref), .icon = make<Icon>("logout", IconOptions{.size = 18})}));
  auto card = make<Card>(
      make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                    .mainAxisSize = MainAxisSize::min}),
      CardOptions{.padding = EdgeInsets::all(28)});
  // The card grows to 460 at most. On a window 400 wide the outer padding takes 24 on each side,
  // which leaves it 352.
  return keyed<Scaffold>(
      Key(key), ScaffoldOptions{.body = make<Center>(make<Padding>(
                                    EdgeInsets::all(24), make<ConstrainedBox>(BoxConstraints{.maxWidth = 460},
                                                                              std::move(card))))});
}

// The personal account and portal surfaces until their screens arrive: the signed-in app
// bar over the person's name.
class SignedInSurfacePage final : public ConsumerWidget {
 public:
  // titleKey is kept as a bare pointer, so its text must outlive the widget; the callers in this
  // file pass string literals. The key is owned by the object.
  explicit SignedInSurfacePage(std::string key, const char* titleKey)
      : key(std::move(key)), titleKey(titleKey) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    const WorkspaceTexts strings = WorkspaceTexts::ofScope(context);
    const std::optional<AppUser> user = ref.watch(currentUserProvider);
    // Trimming after joining covers a missing first or last name: "Ada" and an empty last name
    // join to "Ada " and show as "Ada". With no user the name is empty and the page still builds.
    std::string name =
        user ? std::string(kit::text::trim(user->firstName + " " + user->lastName)) : std::string();
    return keyed<Scaffold>(
        Key(key),
        ScaffoldOptions{
            .appBar = make<AuthenticatedSessionAppBar>(make<Text>(std::string(strings.textOrKey(titleKey)))),
            .body = make<Center>(make<Column>(
                WidgetList{make<Text>(name, TextOptions{.style = Theme::of(context).textTheme.headlineSmall}),
                           make<SizedBox>(-1, 12), make<PersonalCreditBadge>()},
                FlexOptions{.mainAxisSize = MainAxisSize::min}))});
  }
  const std::string key;
  const char* titleKey;
};

// Gives a page outside the organization workspace its own app frame with language, themes and
// update notice. It sets no key, so a caller that needs a fresh subtree has to key the result
// itself. The page is captured by value because the home builder outlives this call.
WidgetPtr plainFrame(WidgetPtr page, const std::string& language, ThemeMode themeMode) {
  return make<LocaleScope>(
      language, make<MaterialApp>(MaterialAppOptions{.title = "Talvaris",
                                                     .theme = AppTheme::lightTheme(),
                                                     .darkTheme = AppTheme::darkTheme(),
                                                     .themeMode = themeMode,
                                                     .themeAnimationDuration = std::chrono::milliseconds(200),
                                                     .home = [page](BuildContext&) -> WidgetPtr {
                                                       return make<shared::controls::AppUpdateNotice>(page);
                                                     }}));
}

}  // namespace

// Empty by default. AuthenticatedSessionHome tests the builder before calling it and shows a
// built-in page while it is empty, so overriding this provider is enough to replace the screen.
const kit::Provider<PersonalAccountSurfaceBuilder> personalAccountSurfaceProvider([](kit::Ref&) {
  return PersonalAccountSurfaceBuilder();
});

const kit::Provider<CustomerPortalSurfaceBuilder> customerPortalSurfaceProvider([](kit::Ref&) {
  return CustomerPortalSurfaceBuilder();
});

// Chooses the root screen for the signed-in session. The two binders are watched first and their
// values dropped: the watch itself is what ties them to this widget. The surface is watched too,
// so a change of it runs the whole choice again and swaps the screen.
WidgetPtr AuthenticatedSessionHome::build(BuildContext&, WidgetRef& ref) const {
  (void)ref.watch(authenticatedUiSelectionSessionBinderProvider);
  (void)ref.watch(authenticatedDirectoryReconciliationBinderProvider);
  const AuthenticatedAppSurface& surface = ref.watch(authenticatedAppSurfaceProvider);
  // A surface type named below goes to its own branch; the generic one at the end takes whatever
  // is left and shows the splash page. A new surface type therefore compiles without a branch and
  // shows the splash until it gets one.
  return std::visit(
      kit::overloaded{
          [&](const AuthenticatedAppSurfaceOrganizationWorkspace& workspace) -> WidgetPtr {
            // The organization id is part of the key, so moving to another organization replaces
            // this subtree rather than updating it, and no widget state crosses over. The router
            // lives in its provider, which the key alone doesn't reset.
            return keyed<LocaleScope>(
                Key("organization-workspace-" + workspace.organizationId.value()), language,
                make<MaterialApp>(MaterialAppOptions{.title = "Talvaris",
                                                     .theme = AppTheme::lightTheme(),
                                                     .darkTheme = AppTheme::darkTheme(),
                                                     .themeMode = themeMode,
                                                     .themeAnimationDuration = std::chrono::milliseconds(200),
                                                     .home = [](BuildContext&) -> WidgetPtr {
                                                       return make<shared::controls::AppUpdateNotice>(
                                                           make<WorkspaceRouterView>());
                                                     }}));
          },
          [&](const AuthenticatedAppSurfacePersonalAccount&) {
            if (const PersonalAccountSurfaceBuilder& personal = ref.watch(personalAccountSurfaceProvider))
              return plainFrame(personal(), language, themeMode);
            return plainFrame(make<SignedInSurfacePage>("personal-account-surface", "personalAccount"),
                              language, themeMode);
          },
          [&](const AuthenticatedAppSurfacePlatformAdministration&) {
            return plainFrame(make<PlatformOwnerHomePage>(), language, themeMode);
          },
          [&](const AuthenticatedAppSurfaceCustomerPortal& portal) -> WidgetPtr {
            if (const CustomerPortalSurfaceBuilder& screen = ref.watch(customerPortalSurfaceProvider)) {
              // plainFrame takes no key, so a padding of zero carries it without changing the
              // layout. As with the workspace, another organization's portal gets a new subtree.
              return keyed<Padding>(Key("customer-portal-" + portal.organizationId.value()),
                                    EdgeInsets::all(0), plainFrame(screen(), language, themeMode));
            }
            return plainFrame(make<SignedInSurfacePage>("customer-portal-surface", "personalAccount"),
                              language, themeMode);
          },
          [&](const AuthenticatedAppSurfaceSelectionRequired&) {
            return plainFrame(make<AuthenticatedRootSelectionRequiredPage>(), language, themeMode);
          },
          [&](const AuthenticatedAppSurfaceForbidden&) {
            return plainFrame(make<AuthenticatedRootForbiddenPage>(), language, themeMode);
          },
          [&](const AuthenticatedAppSurfaceFailure&) {
            return plainFrame(make<AuthenticatedRootFailurePage>(), language, themeMode);
          },
          [&](const auto&) { return plainFrame(make<SplashPage>(), language, themeMode); }},
      surface);
}

// The ways on from here are the personal account and logout; there is no retry, unlike on the
// failure page.
WidgetPtr AuthenticatedRootForbiddenPage::build(BuildContext& context, WidgetRef& ref) const {
  const WorkspaceTexts strings = WorkspaceTexts::ofScope(context);
  return rootMessageScaffold(
      context, ref, "root-forbidden", "rootDenied", "rootDeniedHint",
      RootMessageAction{std::string(strings.text("personalAccount")), personalAccountAction(ref)},
      std::nullopt);
}

WidgetPtr AuthenticatedRootFailurePage::build(BuildContext& context, WidgetRef& ref) const {
  const WorkspaceTexts strings = WorkspaceTexts::ofScope(context);
  // The function is fetched during the build and captured, so a press on retry needs no ref. The
  // retry itself doesn't navigate; the screen changes when the surface watched by
  // AuthenticatedSessionHome does.
  auto invalidate = ref.read(invalidateActiveOrganizationContextSourcesProvider);
  return rootMessageScaffold(
      context, ref, "root-failure", "rootContextFailure", "rootContextHint",
      RootMessageAction{std::string(strings.text("retry")), [invalidate] { invalidate(); }},
      RootMessageAction{std::string(strings.text("backToAccount")), personalAccountAction(ref)});
}

WidgetPtr AuthenticatedRootSelectionRequiredPage::build(BuildContext& context, WidgetRef& ref) const {
  const WorkspaceTexts strings = WorkspaceTexts::ofScope(context);
  // One colour fills both the bar and the body, and the title, the logout icon and the switcher
  // are given white to go with it. Change them together, or the text may become hard to read.
  const Color background{0xFF263238};
  const Color white{0xFFFFFFFF};
  return keyed<Scaffold>(
      Key("root-selection-required"),
      ScaffoldOptions{
          .appBar = make<AppBar>(AppBarOptions{
              .titleWidget = make<Text>(std::string(strings.text("rootChooseContext")),
                                        TextOptions{.style = homeTextStyle(20, 400, white)}),
              .actions = {keyed<TextButton>(
                  Key("root-selection-required-logout"), std::string(strings.text("logout")),
                  ButtonOptions{.onPressed = logoutAction(ref),
                                .icon = make<Icon>("logout", IconOptions{.size = 18, .color = white})})},
              .backgroundColor = background}),
          .body = make<Container>(
              ContainerOptions{
                  .alignment = Alignment::topCenter(), .padding = EdgeInsets::all(24), .color = background},
              make<ConstrainedBox>(
                  BoxConstraints{.maxWidth = 480},
                  make<ActingContextSwitcher>(ActingContextSwitcherOptions{.foreground = white})))});
}

// Two layouts of one bar, chosen by the available width. Both offer the context switcher, logout
// and the tab bar, so a change to one usually needs its match in the other.
WidgetPtr AuthenticatedSessionAppBar::build(BuildContext& context, WidgetRef& ref) const {
  const WorkspaceTexts strings = WorkspaceTexts::ofScope(context);
  auto logout = logoutAction(ref);
  // A width of 599 is compact, 600 already wide. In the compact bar the switcher takes the title's
  // place, so the title passed in isn't shown, and logout moves into a menu. That menu has a
  // single item, so its handler can ignore the selected value; a second item would need the
  // handler to tell them apart.
  if (MediaQuery::of(context).size.width < 600) {
    return make<AppBar>(AppBarOptions{
        .titleWidget = make<ActingContextSwitcher>(ActingContextSwitcherOptions{.compact = true}),
        .actions = {keyed<PopupMenuButton<std::string>>(
            Key("session-actions"),
            PopupMenuOptions<std::string>{
                .items = {{"logout", std::string(strings.text("logout")), "logout"}},
                .onSelected = [logout](const std::string&) { logout(); },
                .icon = "more_vert",
                .tooltip = std::string(strings.text("sessionActions"))})},
        .bottom = tabBar});
  }
  return make<AppBar>(AppBarOptions{
      .titleWidget = title,
      .actions = {make<ActingContextSwitcher>(),
                  keyed<TextButton>(Key("session-logout"), std::string(strings.text("logout")),
                                    ButtonOptions{.onPressed = logout,
                                                  .icon = make<Icon>("logout", IconOptions{.size = 18})})},
      .bottom = tabBar});
}

}  // namespace talvaris
