// Offscreen screenshots of the organization workspace's shell at 1280x720 (sidebar) and 700x720 (app bar),
// light and dark, written into the build folder (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/router/router.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_options.h"
#include "src/app/app_theme.h"
#include "src/app/authenticated_app_surface.h"
#include "src/composition/talvaris_navigation_groups.h"
#include "src/composition/talvaris_session_home.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/organization_extensions/ui/talvaris_calendar_time_zone_card.h"
#include "src/modules/organization_extensions/ui/talvaris_organization_extensions.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/testing/screenshot_support.h"
#include "src/workspace/app_router.h"
#include "src/workspace/personal_credit_balance.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {
namespace {

using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Draws the workspace shell offscreen with its providers overridden, checks chosen texts and
// pixels, and saves the pictures as PNG files. One helper builds the common overrides: a signed-in
// owner, the organization "o1", six navigation destinations and a sample home page. The tests
// start from that list, append the overrides of their own case, and render either the router view
// or the session home. Tests that open another location build their own router and send it there
// before rendering, so that the picture starts on the right page.
TalvarisNavigationDestination destination(const std::string& module, const std::string& target,
                                          const std::string& location, const std::string& icon, int order) {
  // The module string feeds several keys at once: "customers" gives the item key
  // "customers_primary", the module key, the display name key and the icon key. The name drawn is
  // therefore looked up from the module and is not passed in.
  return TalvarisNavigationDestination{.itemKey = NavigationItemKey(module + "_primary"),
                                       .moduleKey = ModuleKey(module),
                                       .displayNameKey = displayNameKeyForModuleKey(module),
                                       .targetKey = target,
                                       .iconKey = module,
                                       .location = location,
                                       .icon = icon,
                                       .sectionKey = "operations",
                                       .sortOrder = order};
}

// A stand-in dashboard with a few tiles, for the look of the shell around a page.
WidgetPtr sampleDashboard() {
  // The theme is read from the build context when the page is built, so the same dashboard serves
  // the light and the dark pictures without a parameter.
  return make<kit::ui::Consumer>([](kit::ui::BuildContext& context, kit::ui::WidgetRef&) -> WidgetPtr {
    const material::ThemeData& theme = material::Theme::of(context);
    // Captures the theme by reference, which holds because the tiles are made before this builder
    // returns. A callback kept inside a widget would need its own copy.
    auto tile = [&](const std::string& label, const std::string& value) -> WidgetPtr {
      return make<kit::ui::SizedBox>(
          220, -1,
          make<shared::controls::AppCard>(make<kit::ui::Column>(
              WidgetList{
                  make<kit::ui::Text>(label), kit::ui::SizedBox::ofHeight(8),
                  make<kit::ui::Text>(value, kit::ui::TextOptions{.style = theme.textTheme.headlineSmall})},
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                   .mainAxisSize = kit::ui::MainAxisSize::min})));
    };
    // Three tiles and two gaps need 3 * 220 + 2 * 16 = 692. In the 700 wide picture the padding
    // leaves at most 700 - 48 = 652, so the third tile wraps to a second row there.
    return make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::all(24),
        make<kit::ui::Column>(
            WidgetList{
                make<kit::ui::Text>("Serwis Północ",
                                    kit::ui::TextOptions{.style = theme.textTheme.headlineSmall}),
                kit::ui::SizedBox::ofHeight(16),
                make<kit::ui::Wrap>(WidgetList{tile("Otwarte zgłoszenia", "12"), tile("Zlecenia w toku", "5"),
                                               tile("Przeglądy w tym miesiącu", "8")},
                                    kit::ui::WrapOptions{.spacing = 16, .runSpacing = 16})},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start})));
  });
}

// Returns a fresh list that the caller may extend. The id "o1" appears in the platform context,
// the acting option and the app surface; these have to name the same organization, or parts of the
// shell would describe different ones.
std::vector<kit::Override> shellOverrides(const std::shared_ptr<kit::backend::Client>& client) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  const OrganizationId organization = OrganizationId::require("o1");
  PlatformContext context(identity, {{organization, MembershipRole::owner, true, std::nullopt}},
                          organization);
  // The label equals the heading of the sample dashboard, so finding "Serwis Północ" in a picture
  // does not tell whether the shell or the page drew it.
  ActingContextOption org{.kind = ActingContextKind::organization,
                          .organizationId = OrganizationId::require("o1"),
                          .label = "Serwis Północ"};
  // Just "/" is bound to a page. The destinations below give the sidebar its entries, but their
  // locations have no page in this registry. Binding comes first, since the registry is handed
  // over as a pointer to const.
  auto pages = std::make_shared<WorkspacePageRegistry>();
  pages->bind("/", [](const WorkspaceRouteArguments&) { return sampleDashboard(); });
  // The customers entry is the one the tests look for by its translated name, so removing it or
  // changing its module breaks the wide shots.
  std::vector<TalvarisNavigationDestination> destinations = {
      destination("customers", "customers.list", "/customers", "people", 100),
      destination("service_requests", "service_requests.list", "/service-requests", "support_agent", 200),
      destination("devices", "devices.list", "/devices", "precision_manufacturing", 300),
      destination("machine_service_work_orders", "machine_service_work_orders.list",
                  "/machine-service-work-orders", "assignment", 400),
      destination("maintenance", "maintenance.list", "/maintenance", "event_repeat", 500),
      destination("calendar", "calendar.home", "/calendar", "calendar_month", 600),
  };
  // One asset with 240 available, in the JSON form the wallet loader returns. The loader's lambda
  // keeps its own copy, because it runs after this function has returned.
  kit::Json wallet{{"assets", kit::Json::array({kit::Json{{"assetKey", "credits"}, {"available", 240}}})}};
  // The platform context is given twice, as the resolved state and as the active organization's
  // context, both from the same object so that they cannot disagree. The wallet future is already
  // complete, so the render has no load to wait for.
  return {
      backendClientProvider.overrideWithValue(client),
      currentUserProvider.overrideWithValue(
          std::optional<AppUser>(AppUser{identity.id, "Ala", "Nowak", "ala@example.com", true})),
      platformContextResolutionStateProvider.overrideWithValue(ResolvedPlatformContextState(
          PlatformContextResolved{context, organizationAvailabilityFor(context)})),
      activeOrganizationPlatformContextProvider.overrideWithValue(std::optional<PlatformContext>(context)),
      authenticatedAppSurfaceProvider.overrideWithValue(AuthenticatedAppSurface(
          AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")})),
      currentActingContextOptionsViewProvider.overrideWithValue(
          ActingContextOptionsView{{ActingContextOption::personalAccount(), org}}),
      currentTalvarisNavigationDestinationsProvider.overrideWithValue(destinations),
      talvarisNavigationGroupsProvider.overrideWithValue(talvarisProductNavigationGroups()),
      workspacePageRegistryProvider.overrideWithValue(std::shared_ptr<const WorkspacePageRegistry>(pages)),
      personalWalletLoaderProvider.overrideWithValue(
          PersonalWalletLoader([wallet] { return kit::Future<kit::Json>::ready(wallet); })),
  };
}

class WorkspaceShellScreenshots : public testing::ScreenshotTest {};

// Each shot gets its own backend, client and overrides, so no state passes from one picture to the
// next.
TEST_F(WorkspaceShellScreenshots, DrawsTheShellWideAndNarrowInBothThemes) {
  struct Shot {
    const char* file;
    double width;
    bool dark;
  };
  for (const Shot& shot :
       {Shot{"workspace-shell-1280-light.png", 1280, false},
        Shot{"workspace-shell-1280-dark.png", 1280, true}, Shot{"workspace-shell-700-light.png", 700, false},
        Shot{"workspace-shell-700-dark.png", 700, true}}) {
    // The four shots run through the same assertions, so the file name in the trace is what tells
    // which one failed.
    SCOPED_TRACE(shot.file);
    auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
    auto client = kit::backend::Client::create(
        kit::backend::Config{.url = backend->url(), .publishableKey = "publishable"}, backend);
    material::ThemeData theme = shot.dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    // The same theme fills the light and the dark slot, so the app's choice between them cannot
    // change the picture. The locale has to stay "pl", because the sidebar text searched for below
    // is Polish.
    WidgetPtr app = make<kit::ui::LocaleScope>(
        "pl", make<material::MaterialApp>(material::MaterialAppOptions{
                  .theme = theme, .darkTheme = theme, .home = [](kit::ui::BuildContext&) -> WidgetPtr {
                    return make<WorkspaceRouterView>();
                  }}));
    std::vector<kit::ui::Finder> shows{find::text("Zlecenia w toku"), find::text("Serwis Północ")};
    // The limit has only to separate the two widths in use, 700 and 1280. In the narrow shots the
    // destination is left out of the search; its absence is not checked.
    if (shot.width >= 800) shows.push_back(find::text("Klienci"));  // the sidebar's destinations
    const kit::qt::testing::Picture picture = kit::qt::testing::renderPicture(
        app, shows, {.size = {shot.width, 720}, .overrides = shellOverrides(client)});
    const QImage& image = picture.image;
    // A null image has no pixels to read, so this assertion ends the whole test, including the
    // shots still to come.
    ASSERT_FALSE(image.isNull());
    const double ratio = image.devicePixelRatio();
    // Positions are given in layout units and scaled to device pixels: at a ratio of 2 the point
    // (20, 700) is read at (40, 1400) in an image 1440 high. Setting the alpha bits on both sides
    // leaves only the colour to compare.
    const QRgb corner =
        image.pixel(static_cast<int>(20 * ratio), static_cast<int>(700 * ratio)) | 0xFF000000u;
    // The same sidebar colour is expected in light and dark, so it does not follow the theme. The
    // narrow shots compare the same point with the page background of the theme in use.
    if (shot.width >= 800) {
      EXPECT_EQ(corner, 0xFF081F3Du);  // the sidebar stands at the left edge
    } else {
      EXPECT_EQ(corner, theme.scaffoldBackgroundColor.argb | 0xFF000000u);  // the page, no sidebar
    }
    // The colour checks above do not stop the test, so a picture with a wrong colour still reaches
    // this step and can be looked at.
    EXPECT_TRUE(kit::qt::testing::savedShowing(picture, path(shot.file)));
  }
}

// The person's settings as loaded, without the load.
class LoadedSettings final : public organization_settings::ServiceCompanySettingsController {
 public:
  // The base class receives a null argument, so this controller fits only uses that do not need
  // what the base would normally be given.
  explicit LoadedSettings(organization_settings::ServiceCompanySettingsState state)
      : organization_settings::ServiceCompanySettingsController(nullptr), loaded_(std::move(state)) {}
  // Replaces the base's build, which makes the given state the controller's first state at once.
  // It returns a copy, so the stored one stays as it was passed in.
  organization_settings::ServiceCompanySettingsState build() override { return loaded_; }

 private:
  organization_settings::ServiceCompanySettingsState loaded_;
};

// The signed-in home in the person's own appearance: light in Polish, dark in German.
TEST_F(WorkspaceShellScreenshots, DrawsTheShellInThePersonsOwnThemeAndLanguage) {
  // theme and dark state the same choice in two forms: theme goes into the person's settings, dark
  // selects the expected colours. A row where they differ would fail on the page colour.
  struct Shot {
    const char* file;
    AccountThemeMode theme;
    SupportedAppLocale language;
    bool dark;
    const char* customers;  // the sidebar's customers destination in the person's language
  };
  // The translated destination proves the language: the same customers entry must read "Klienci"
  // in one shot and "Kunden" in the other. The dashboard's own texts are fixed Polish strings and
  // stay the same in both.
  for (const Shot& shot : {Shot{"workspace-own-theme-light.png", AccountThemeMode::light,
                                SupportedAppLocale::polish, false, "Klienci"},
                           Shot{"workspace-own-theme-dark.png", AccountThemeMode::dark,
                                SupportedAppLocale::german, true, "Kunden"}}) {
    SCOPED_TRACE(shot.file);
    auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
    auto client = kit::backend::Client::create(
        kit::backend::Config{.url = backend->url(), .publishableKey = "publishable"}, backend);
    std::vector<kit::Override> overrides = shellOverrides(client);
    // isLoading is set to false so that the state counts as settled from the first build.
    const organization_settings::ServiceCompanySettingsState loaded{
        .themeMode = shot.theme, .locale = shot.language, .isLoading = false};
    // The state is captured by value, so the factory does not depend on this loop pass still being
    // active when the provider is first read.
    overrides.push_back(organization_settings::serviceCompanySettingsControllerProvider.overrideWith(
        [loaded](kit::Ref&) { return std::make_shared<LoadedSettings>(loaded); }));
    // The session home is rendered with no theme or locale wrapped around it here, so both have to
    // come from the overridden settings. That is what this test checks, and a wrapper would hide a
    // failure.
    const kit::qt::testing::Picture picture = kit::qt::testing::renderPicture(
        make<TalvarisSessionHome>(), {find::text("Otwarte zgłoszenia"), find::text(shot.customers)},
        {.size = {1280, 720}, .overrides = std::move(overrides)});
    const QImage& image = picture.image;
    ASSERT_FALSE(image.isNull());
    const double ratio = image.devicePixelRatio();
    // The point (1200, 700) lies near the right edge, below the tiles and away from the sidebar.
    // The sidebar has one colour in both themes, so a pixel there could not tell light from dark.
    const QRgb page =
        image.pixel(static_cast<int>(1200 * ratio), static_cast<int>(700 * ratio)) | 0xFF000000u;
    const material::ThemeData theme = shot.dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    EXPECT_EQ(page, theme.scaffoldBackgroundColor.argb | 0xFF000000u);
    EXPECT_TRUE(kit::qt::testing::savedShowing(picture, path(shot.file)));
  }
}

// "/extensions" for an owner whose calendar module is on: the intro and the time-zone card (the finance
// and calendar modules' own cards join when those modules land).
TEST_F(WorkspaceShellScreenshots, DrawsTheExtensionsPage) {
  // The router and the other objects are made anew in each pass, so the dark picture does not
  // start from what the light one left behind.
  for (bool dark : {false, true}) {
    auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
    // Answers calls that go straight to the client. The calendarTimeZoneProvider override below
    // does not use it and returns a default record.
    backend->onRpc("get_my_calendar_time_zone_v1", [](const kit::Json&, const auto&) {
      return kit::Json{{"timeZone", nullptr}, {"revision", 0}};
    });
    auto client = kit::backend::Client::create(
        kit::backend::Config{.url = backend->url(), .publishableKey = "publishable"}, backend);
    std::vector<kit::Override> overrides = shellOverrides(client);
    auto pages = std::make_shared<WorkspacePageRegistry>();
    // This registry goes to the router made below and is separate from the one in the common
    // overrides. The location opened carries no "googleCalendar" argument, so the route is built
    // without that value.
    pages->bind("/extensions", [](const WorkspaceRouteArguments& a) {
      return make<organization_extensions::TalvarisOrganizationExtensionsRoute>(
          a.optionalValue("googleCalendar"));
    });
    // Access is granted whatever module is asked about, so the page's cards are not held back by
    // this check.
    overrides.push_back(currentModuleAccessProvider.overrideWith([](kit::Ref&, const ModuleKey&) {
      return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
    }));
    overrides.push_back(
        organization_extensions::calendarTimeZoneProvider.overrideWith([](kit::Ref&, const ScopeRecord&) {
          return kit::Future<organization_extensions::CalendarTimeZoneRecord>::ready(
              organization_extensions::CalendarTimeZoneRecord{});
        }));
    // The router that is sent to "/extensions" must be the very one placed in the overrides;
    // another instance would not be at that location when the view is first built.
    auto router = createAppRouter(pages);
    router->go("/extensions");
    overrides.push_back(appRouterProvider.overrideWithValue(router));
    // Navigation requests made through this provider are dropped, so nothing can leave the page
    // while it is drawn.
    overrides.push_back(appNavigateToLocationProvider.overrideWithValue(
        std::function<void(const std::string&)>([](const std::string&) {})));
    WidgetPtr app =
        talvaris::testing::themedApp(dark, []() -> WidgetPtr { return make<WorkspaceRouterView>(); });
    // The card is looked up by its type, so the check holds when its wording or the language
    // changes.
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app, path(dark ? "workspace-extensions-dark.png" : "workspace-extensions-light.png"),
        {find::byType<organization_extensions::TalvarisCalendarTimeZoneCard>()},
        {.size = {1280, 720}, .overrides = overrides}));
  }
}

// Two overrides describe the refusal together: the access decision says that the module is not
// enabled, and the module resolution gives commercialBlock as the reason for rentals. The expected
// sentence, that the plan does not cover this area, needs them to tell the same story.
TEST_F(WorkspaceShellScreenshots, DrawsTheDenialPaneOfAModuleOutsideThePlan) {
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(
      kit::backend::Config{.url = backend->url(), .publishableKey = "publishable"}, backend);
  std::vector<kit::Override> overrides = shellOverrides(client);
  OrganizationModuleEffectiveDecision rentals{.moduleKey = ModuleKey("rentals")};
  // The module is marked as configured, so the commercial block remains the one obstacle stated
  // here.
  rentals.isConfigured = true;
  rentals.reason = OrganizationModuleAvailabilityReason::commercialBlock;
  // The snapshot lists no modules; the rentals decision travels in the effective resolution next
  // to it. Both carry "o1" and the commercial assignment kind and should be changed together.
  OrganizationModuleResolutionSnapshot snapshot = OrganizationModuleResolutionSnapshot::fromJson(
      kit::Json{{"organizationId", "o1"}, {"assignmentKind", "commercial"}, {"modules", kit::Json::array()}});
  CurrentOrganizationModuleResolutionRead read{
      0, snapshot,
      OrganizationModuleEffectiveResolution(OrganizationId::require("o1"),
                                            OrganizationModuleAssignmentKind::commercial, {rentals})};
  overrides.push_back(currentOrganizationModuleResolutionProvider.overrideWithValue(
      std::optional<CurrentOrganizationModuleResolutionRead>(read)));
  // Access is refused for whichever module is asked about, not just for rentals.
  overrides.push_back(currentModuleAccessProvider.overrideWith([](kit::Ref&, const ModuleKey&) {
    return kit::Future<ModuleAccessDecision>::ready(
        ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
  }));
  // The router gets no page registry, and the one in the common overrides binds only "/", so what
  // is drawn at "/rentals" cannot be a bound page.
  auto router = createAppRouter(nullptr);
  router->go("/rentals");
  overrides.push_back(appRouterProvider.overrideWithValue(router));
  // Both passes share one backend, router and override list. This works because nothing here
  // navigates between the two renders, so the router is still at "/rentals" for the dark one.
  for (bool dark : {false, true}) {
    WidgetPtr app =
        talvaris::testing::themedApp(dark, []() -> WidgetPtr { return make<WorkspaceRouterView>(); });
    // The texts searched for are Polish and no locale is set in this test, so the app wrapper has
    // to supply Polish.
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app, path(dark ? "workspace-denial-plan-dark.png" : "workspace-denial-plan-light.png"),
        {find::text("Moduł niedostępny"), find::text("Ten obszar nie jest objęty planem tej organizacji.")},
        {.size = {1280, 720}, .overrides = overrides}));
  }
}

}  // namespace
}  // namespace talvaris
