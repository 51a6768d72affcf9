// The personal account shell, its menu and the pages its destinations open.
#include "src/modules/personal_account/ui/personal_account_shell.h"

#include "kit/async/helpers.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_controller.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/acting_context_switcher.h"
#include "src/core/app_settings_providers.h"
#include "src/identity/session_providers.h"
#include "src/modules/personal_account/ui/account_onboarding_page.h"
#include "src/modules/personal_account/ui/industrial_network_page.h"
#include "src/modules/personal_account/ui/mfa_verification_dialog.h"
#include "src/modules/personal_account/ui/personal_account_first_step_section.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"
#include "src/modules/personal_account/ui/personal_account_privacy_section.h"
#include "src/modules/personal_account/ui/personal_account_sections.h"

#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/personal_account_app_updates_section.h"
#include "src/workspace/personal_credit_badge.h"
#include "src/workspace/texts/workspace_shell_strings.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;

// Builds the frame around the personal account's pages and turns menu taps into navigation. The
// shell's build lays out the menu panel beside the body or in a drawer, and a tapped tile calls
// openPersonalDestination, which opens an address, pushes a page, logs out or returns to the root.
// Each page pushed from the menu carries a shell of its own, added by shellRoute or by the page's
// build, so it must not be wrapped twice. The names returned here tie the parts together: they
// form the tile keys and the settings page's heading key.
std::string_view personalDestinationName(PersonalDestination destination) {
  switch (destination) {
    case PersonalDestination::website:
      return "website";
    case PersonalDestination::organizations:
      return "organizations";
    case PersonalDestination::industrialNetwork:
      return "industrialNetwork";
    case PersonalDestination::tools:
      return "tools";
    case PersonalDestination::invitations:
      return "invitations";
    case PersonalDestination::settings:
      return "settings";
    case PersonalDestination::security:
      return "security";
    case PersonalDestination::appearance:
      return "appearance";
    case PersonalDestination::language:
      return "language";
    case PersonalDestination::help:
      return "help";
    case PersonalDestination::administration:
      return "administration";
    case PersonalDestination::logout:
      return "logout";
  }
  // Reached just for a value outside the enumerators above, so a caller gets a usable name even
  // then.
  return "organizations";
}

// An unresolved state makes get_if return null and counts as not an owner. The menu therefore
// leaves administration out until the context resolves and the shell rebuilds.
bool isPlatformOwnerIn(const ResolvedPlatformContextState& state) {
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  return resolved != nullptr && resolved->context.identity().systemRoleKeys.count("platform_owner") > 0;
}

// The path brings its own leading slash, as none is added: a base ending in "//" joined with
// "/help" has a single slash between them. The empty check must come first, because back() on an
// empty view is undefined and a base of nothing but slashes shrinks to empty.
std::string publicSiteAddress(std::string_view base, std::string_view path) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return std::string(base) + std::string(path);
}

namespace {

std::string menuLabel(BuildContext& context, const PersonalMenuEntry& entry) {
  // The entry with this label key takes its text from a different key. Other entries use their
  // label key directly, and textOrKey is given the key itself to fall back on.
  if (entry.labelKey == "Tools")
    return std::string(AccountScreensTexts::of(context).text("personalToolsTitle"));
  return std::string(AccountScreensTexts::ofScope(context).textOrKey(entry.labelKey));
}

// For bodies that have no shell of their own. The route holds the body and wraps it in a new shell
// whenever its builder runs. PersonalAccountSettingsPage and PersonalToolsPage build their own
// shell, so they go through pageRoute instead; passing them here would nest two top bars and two
// menus.
RoutePtr shellRoute(WidgetPtr body, PersonalDestination selected) {
  return pageRoute(
      [body, selected](BuildContext&) -> WidgetPtr { return make<PersonalAccountShell>(body, selected); });
}

// The opener comes from a provider and may be empty, in which case the request is dropped without
// any sign to the person. The returned future is handed to spawn, so callers do not wait for the
// address to open.
void openAddress(kit::ProviderContainer& container, std::string address) {
  PersonalAccountExternalUriOpener open = container.read(personalAccountExternalUriOpenerProvider);
  if (open) kit::spawn(open(std::move(address)));
}

std::string siteAddress(kit::ProviderContainer& container, std::string_view path) {
  return publicSiteAddress(container.read(appSettingsProvider).publicSiteUrl, path);
}

// Keeps the raw container pointer in the route's closures, so the container has to outlive the
// pushed page. The Builder supplies a context inside that page, which the past applications action
// uses to find the navigator.
WidgetPtr helpBody(kit::ProviderContainer* container) {
  return make<PersonalAccountScrollBody>(
      make<Builder>([container](BuildContext& inner) -> WidgetPtr {
        // Captures nothing but the pointer, so it can be copied freely: the card's first button
        // and the onboarding page pushed below both get the same action.
        auto findSystem = [container] { openAddress(*container, siteAddress(*container, "/zbuduj-system")); };
        return make<PersonalAccountDiscoverySection>(findSystem, [&inner, findSystem] {
          // Pushed with help as the selected destination, so the menu keeps help highlighted while
          // the onboarding page is on top.
          kit::spawn(Navigator::of(inner).push(
              shellRoute(make<AccountOnboardingPage>(findSystem), PersonalDestination::help)));
        });
      }),
      840);
}

WidgetPtr invitationsBody(kit::ProviderContainer* container) {
  return make<PersonalAccountScrollBody>(
      make<Builder>([container](BuildContext& inner) -> WidgetPtr {
        const PersonalAccountHostedPages pages = container->read(personalAccountHostedPagesProvider);
        PersonalAccountFirstStepOptions options{.onOpenTools = [&inner] {
          kit::spawn(Navigator::of(inner).push(
              pageRoute([](BuildContext&) -> WidgetPtr { return make<PersonalToolsPage>(); })));
        }};
        // Without a hosted acceptance page the callback stays empty, and the section has to cope
        // with that. When there is one, the closure keeps its own copy of the page builder, and
        // the result is pushed through pageRoute, so no personal shell is put around it here.
        if (pages.invitationAcceptance) {
          options.onOpenInvitation = [&inner,
                                      gate = pages.invitationAcceptance](std::optional<std::string> m) {
            kit::spawn(Navigator::of(inner).push(
                pageRoute([gate, m](BuildContext&) -> WidgetPtr { return gate(m); })));
          };
        }
        return make<PersonalAccountFirstStepSection>(std::move(options));
      }),
      840);
}

// The menu panel: the product mark and one tile per entry.
class PersonalMenuPanel final : public ConsumerWidget {
 public:
  PersonalMenuPanel(PersonalDestination selected, bool isPlatformOwner)
      : selected(selected), isPlatformOwner(isPlatformOwner) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    kit::ProviderContainer* container = &ref.container();
    const Color highlight = Theme::of(context).colorScheme.primary.withAlpha(26);
    WidgetList children{make<Padding>(
        EdgeInsets::only(20, 20, 20, 12),
        make<Align>(make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{.size = 34}),
                    Alignment::centerLeft()))};
    for (const PersonalMenuEntry& entry : personalMenuEntries(isPlatformOwner)) {
      const PersonalDestination destination = entry.destination;
      // Copied into a local so that the tile's closures hold a plain value. Naming the member
      // inside the lambda would capture this and tie the closures to the panel's lifetime.
      const bool owner = isPlatformOwner;
      const bool isSelected = destination == selected;
      WidgetPtr tile = make<Builder>([entry, destination, owner, isSelected, container](BuildContext& inner) {
        return keyed<ListTile>(
            Key("personal-menu-" + std::string(personalDestinationName(destination))),
            ListTileOptions{
                .leading = make<Icon>(std::string(entry.icon), IconOptions{.size = 22}),
                .title = menuLabel(inner, entry),
                .onTap = [&inner, destination, owner,
                          container] { openPersonalDestination(inner, *container, destination, owner); },
                .selected = isSelected,
                .dense = true});
      });
      // The highlight is a tinted container around the selected tile alone. Pushed pages pass
      // their own destination to the shell, so each copy of the menu marks the page it belongs to.
      children.push_back(isSelected ? make<Container>(ContainerOptions{.color = highlight}, std::move(tile))
                                    : std::move(tile));
    }
    // The panel scrolls separately from the page body, so the last entries stay reachable in a low
    // window. Stretching makes each tile, and with it the highlight, span the full menu width.
    return make<SizedBox>(
        kPersonalAccountMenuWidth, -1,
        make<SingleChildScrollView>(
            make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                          .mainAxisSize = MainAxisSize::min})));
  }
  const PersonalDestination selected;
  const bool isPlatformOwner;
};

// The scroll view fills the available width and just its content is capped, so the scroll bar sits
// at the window's edge rather than beside the column. Padding lies inside the cap: a maxWidth of
// 840 leaves 840 - 2 * 24 = 792 for the child.
class ScrollBodyState final : public State<PersonalAccountScrollBody> {
 public:
  WidgetPtr build(BuildContext&) override {
    return make<Scrollbar>(
        make<SingleChildScrollView>(
            make<Align>(make<ConstrainedBox>(BoxConstraints{.maxWidth = widget().maxWidth},
                                             make<Padding>(EdgeInsets::all(24), widget().child)),
                        Alignment::topCenter()),
            ScrollOptions{.controller = controller_}),
        controller_, ScrollbarOptions{.thumbVisibility = true});
  }

 private:
  // Shared by the scroll bar and the scroll view, which is how the thumb follows the content. It
  // lives in the state, not the widget, so a rebuild with a new widget keeps the scroll position.
  std::shared_ptr<ScrollController> controller_ = std::make_shared<ScrollController>();
};

// Puts a gap between the children that exist. Null entries are dropped before a gap is added, so
// {a, null, b} with 16 gives a, a 16-high box, b, with no doubled or trailing gap. The children
// are moved out of the by-value list.
WidgetList spaced(WidgetList children, double gap) {
  WidgetList out;
  for (WidgetPtr& child : children) {
    if (!child) continue;
    if (!out.empty()) out.push_back(SizedBox::ofHeight(gap));
    out.push_back(std::move(child));
  }
  return out;
}

}  // namespace

void openPersonalDestination(BuildContext& context, kit::ProviderContainer& container,
                             PersonalDestination destination, bool isPlatformOwner) {
  // Closing comes first, before any early return, so the drawer goes away even when nothing opens.
  // The side panel layout has no open drawer, and a context without a scaffold yields null; both
  // skip this step.
  if (ScaffoldState* scaffold = Scaffold::maybeOf(context); scaffold && scaffold->isDrawerOpen())
    scaffold->closeDrawer();
  // Handled before the user check because the public site needs no signed-in person.
  if (destination == PersonalDestination::website) {
    openAddress(container, container.read(appSettingsProvider).publicSiteUrl);
    return;
  }
  const std::optional<AppUser> user = container.read(currentUserProvider);
  // Without a current user every remaining destination does nothing, logout included. From here on
  // user can be dereferenced.
  if (!user) return;
  NavigatorState& navigator = Navigator::of(context);
  kit::ProviderContainer* scope = &container;
  switch (destination) {
    case PersonalDestination::logout:
      kit::spawn(container.read(sessionControllerProvider.notifier())->logout());
      return;
    case PersonalDestination::organizations:
    case PersonalDestination::administration: {
      // Both destinations drop the pushed pages first and then change the acting context, so the
      // new surface is not left under an old page. After the pop the code works with the container
      // and its own copy of the user, no longer with the context.
      navigator.popUntil([](const Route& route) { return route.isFirst(); });
      std::shared_ptr<ActingContextCoordinator> coordinator =
          container.read(actingContextCoordinatorProvider);
      if (destination == PersonalDestination::administration) {
        // The owner flag is the one the menu was built with, passed on rather than read again
        // here.
        coordinator->selectPlatformAdministration(isPlatformOwner, user->id);
      } else {
        coordinator->selectPersonalAccount(user->id);
      }
      return;
    }
    case PersonalDestination::industrialNetwork:
      kit::spawn(
          navigator.push(shellRoute(make<IndustrialNetworkPage>(), PersonalDestination::industrialNetwork)));
      return;
    case PersonalDestination::help:
      kit::spawn(navigator.push(shellRoute(helpBody(scope), PersonalDestination::help)));
      return;
    case PersonalDestination::tools:
      // The tools page wraps itself in a shell, hence pageRoute and not shellRoute.
      kit::spawn(
          navigator.push(pageRoute([](BuildContext&) -> WidgetPtr { return make<PersonalToolsPage>(); })));
      return;
    case PersonalDestination::invitations:
      kit::spawn(navigator.push(shellRoute(invitationsBody(scope), PersonalDestination::invitations)));
      return;
    case PersonalDestination::settings:
    case PersonalDestination::security:
    case PersonalDestination::appearance:
    case PersonalDestination::language: {
      // The route's builder runs after this function has returned, so it captures its own copy of
      // the user instead of a reference to the local optional.
      const AppUser shown = *user;
      kit::spawn(navigator.push(pageRoute([shown, destination](BuildContext&) -> WidgetPtr {
        return make<PersonalAccountSettingsPage>(shown, destination);
      })));
      return;
    }
    case PersonalDestination::website:
      return;
  }
}

WidgetPtr PersonalAccountShell::build(BuildContext& context, WidgetRef& ref) const {
  const bool owner = isPlatformOwnerIn(ref.watch(platformContextResolutionStateProvider));
  (void)ref.watch(currentUserProvider);
  const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
  // The breakpoint itself belongs to the wide layout: 900 gives the side panel, 899 the drawer.
  const bool wide = MediaQuery::of(context).size.width >= kPersonalAccountMenuBreakpoint;
  TextStyle titleStyle = Theme::of(context).textTheme.labelMedium;
  WidgetPtr title = make<Column>(
      WidgetList{make<Text>(std::string(strings.text("account")), TextOptions{.style = titleStyle}),
                 make<ActingContextSwitcher>(ActingContextSwitcherOptions{.compact = true})},
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min});
  // Stays null in the wide layout, where the menu is always visible and needs no button.
  WidgetPtr leading;
  if (!wide) {
    const std::string tooltip(strings.text("account"));
    // The Builder is needed because this method's context lies above the scaffold being returned.
    // A lookup from there would miss it, while the inner context sits below it and finds the
    // drawer to open.
    leading = make<Builder>([tooltip](BuildContext& inner) -> WidgetPtr {
      return keyed<IconButton>(Key("personal-open-menu"), "menu",
                               IconButtonOptions{.onPressed =
                                                     [&inner] {
                                                       if (ScaffoldState* scaffold = Scaffold::maybeOf(inner))
                                                         scaffold->openDrawer();
                                                     },
                                                 .tooltip = tooltip});
    });
  }
  WidgetPtr appBar =
      make<AppBar>(AppBarOptions{.titleWidget = std::move(title),
                                 .leading = std::move(leading),
                                 .actions = {make<PersonalCreditBadge>(), make<SizedBox>(8, -1)}});
  if (wide) {
    return keyed<Scaffold>(
        Key("personal-account-shell-wide"),
        ScaffoldOptions{.appBar = std::move(appBar),
                        .body = make<Row>(WidgetList{make<PersonalMenuPanel>(selected, owner),
                                                     make<Divider>(true, 1.0), make<Expanded>(body)},
                                          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch})});
  }
  return keyed<Scaffold>(Key("personal-account-shell-narrow"),
                         ScaffoldOptions{.appBar = std::move(appBar),
                                         .body = body,
                                         .drawer = make<Drawer>(make<PersonalMenuPanel>(selected, owner),
                                                                kPersonalAccountMenuWidth)});
}

std::unique_ptr<StateBase> PersonalAccountScrollBody::createState() const {
  return std::make_unique<ScrollBodyState>();
}

// Collects the heading and the destination's sections, spaces them 16 apart and wraps the result
// in the shell. The same destination picks the heading text, the sections and the highlighted menu
// tile, so the three cannot disagree.
WidgetPtr PersonalAccountSettingsPage::build(BuildContext& context, WidgetRef& ref) const {
  const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
  TextStyle heading = Theme::of(context).textTheme.headlineSmall;
  // heading is a local copy, so the bolder weight does not reach the theme.
  heading.fontWeight = 700;
  WidgetList children{keyed<Text>(Key("personal-settings-heading"),
                                  std::string(strings.textOrKey(personalDestinationName(destination))),
                                  TextOptions{.style = heading})};
  switch (destination) {
    case PersonalDestination::settings: {
      children.push_back(make<PersonalAccountSettingsSection>(user, std::string(strings.text("myAccount"))));
      // Further sections come from a provider and appear between the account section and the app
      // updates, in the provider's order. Empty builders are skipped here, and a builder that
      // returns null is dropped later by spaced, without leaving a gap.
      for (const PersonalAccountSettingsSectionBuilder& section :
           ref.watch(personalAccountSettingsSectionsProvider))
        if (section) children.push_back(section(user));
      children.push_back(make<PersonalAccountAppUpdatesSection>());
      children.push_back(make<PersonalAccountPrivacySection>());
      break;
    }
    case PersonalDestination::security:
      // The column stretches its children across its width; Align absorbs that so the button keeps
      // its natural size at the left.
      children.push_back(make<Align>(
          make<Builder>([label = std::string(strings.text("mfaEnroll"))](BuildContext& inner) -> WidgetPtr {
            return keyed<OutlinedButton>(
                Key("personal-mfa"), label,
                ButtonOptions{.onPressed = [&inner] { kit::spawn(verifyIdentityMfa(inner)); },
                              .icon = make<Icon>("verified_user", IconOptions{.size = 18})});
          }),
          Alignment::centerLeft()));
      children.push_back(make<PersonalAccountSecuritySection>(user));
      break;
    // Appearance and language land here and share one section; they differ in heading and
    // highlighted tile.
    default:
      children.push_back(make<PersonalAccountAppearanceSection>());
      break;
  }
  return make<PersonalAccountShell>(
      make<PersonalAccountScrollBody>(
          make<Column>(spaced(std::move(children), 16),
                       FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                   .mainAxisSize = MainAxisSize::min}),
          840),
      destination);
}

// One page serves both the catalogue and a single tool. Opening a tool pushes another
// PersonalToolsPage with that key, so the catalogue stays beneath it on the navigator and going
// back is a plain pop.
WidgetPtr PersonalToolsPage::build(BuildContext& context, WidgetRef& ref) const {
  const PersonalAccountHostedPages pages = ref.watch(personalAccountHostedPagesProvider);
  WidgetPtr body;
  if (pages.toolsCatalog) {
    PersonalToolsCatalogRequest request{.toolKey = toolKey};
    request.openTool = [&context](std::string key) {
      kit::spawn(Navigator::of(context).push(pageRoute([key](BuildContext&) -> WidgetPtr {
        return make<PersonalToolsPage>(std::optional<std::string>(key));
      })));
    };
    // A back action is given just for a single tool. canPop guards the case where the tool page is
    // the bottom route, which must not be popped.
    if (toolKey) {
      request.back = [&context] {
        NavigatorState& navigator = Navigator::of(context);
        if (navigator.canPop()) navigator.pop();
      };
    }
    body = pages.toolsCatalog(request);
  } else {
    // No catalogue is registered, so the page keeps its shell and menu and shows the
    // not-registered reason in place of the tools.
    body = keyed<Center>(
        Key("personal-tools-unavailable"),
        make<Text>(WorkspaceShellStrings::of(context).reason(WorkspaceDenialText::notRegistered)));
  }
  return make<PersonalAccountShell>(std::move(body), PersonalDestination::tools);
}

WidgetPtr PersonalAccountDiscoverySection::build(BuildContext& context) const {
  const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
  // Borrows strings by reference, which is fine as it is called just while this method runs; the
  // widgets receive their own string copies.
  auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
  TextStyle title = Theme::of(context).textTheme.titleMedium;
  title.fontWeight = 700;
  return make<shared::controls::AppCard>(make<Column>(
      WidgetList{
          make<Text>(text("exploreMoreOptions"), TextOptions{.style = title}), SizedBox::ofHeight(8),
          make<Text>(text("ifCurrentWorkspaceDoes")), SizedBox::ofHeight(16),
          make<Wrap>(
              WidgetList{keyed<OutlinedButton>(
                             Key("build-your-system"), text("buildYourSystem"),
                             ButtonOptions{.onPressed = onBuildSystem,
                                           .icon = make<Icon>("architecture", IconOptions{.size = 18})}),
                         keyed<OutlinedButton>(
                             Key("view-past-applications"), text("pastApplications"),
                             ButtonOptions{.onPressed = onPastApplications,
                                           .icon = make<Icon>("history", IconOptions{.size = 18})})},
              WrapOptions{.spacing = 12, .runSpacing = 8})},
      FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min}));
}

}  // namespace talvaris::personal_account
