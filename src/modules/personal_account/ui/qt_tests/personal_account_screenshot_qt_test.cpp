// Offscreen screenshots of the personal account: the home page, the settings, security and appearance
// destinations, onboarding, the industrial network page and its join dialog, light and dark, written into
// the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/time/date_time.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "src/app/acting_context_options.h"
#include "src/app/app_theme.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/organization_settings/testing/settings_fake_overrides.h"
#include "src/modules/personal_account/ui/account_onboarding_page.h"
#include "src/modules/personal_account/ui/industrial_network_page.h"
#include "src/modules/personal_account/ui/personal_account_home_page.h"
#include "src/modules/personal_account/ui/personal_account_shell.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/shared/update/app_update_providers.h"
#include "src/testing/screenshot_support.h"
#include "src/workspace/personal_credit_balance.h"

namespace talvaris::personal_account {
namespace {

// The running version, released: no update notice over the pages.
AppReleaseManifest currentRelease() {
  AppReleaseManifest release;
  // Copied from the running build instead of written as a literal, so the two stay equal when the
  // app's version changes.
  release.version = std::string(AppReleaseInfo::currentVersion);
  // A fixed time keeps the fixture the same on every run.
  release.releasedAt = kit::parseIso8601("2026-11-20T10:00:00Z");
  return release;
}

using kit::Json;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Builds one selector entry whose identity and membership share the same id. The availability flag
// goes to the identity alone; the membership's own flag is true for every entry, so "o4" is an
// unavailable organization that the user still belongs to.
ActiveOrganizationSelectorOption organization(const char* id, const char* name, const char* role,
                                              bool available = true,
                                              std::optional<std::string> customer = {}) {
  // Stays empty without a customer, which leaves the membership unscoped; "o3" passes "c-1" and
  // gets a scope limited to that customer.
  std::optional<OrganizationAccessScope> scope;
  if (customer) scope = OrganizationAccessScope(CustomerId::require(*customer));
  // The role text must be one that membershipRoleFromWire accepts, since value() is taken without
  // a check.
  return {
      OrganizationPublicIdentity{
          .organizationId = OrganizationId::require(id), .organizationName = name, .isAvailable = available},
      OrganizationMembership{OrganizationId::require(id), membershipRoleFromWire(role).value(), true, scope}};
}

// The one list behind the memberships, the selector options and the join dialog, so these agree on
// ids and names. It covers an available and an unavailable owned organization, a plain membership
// and a customer. It is built on the first call and returned by reference, and must stay unchanged
// between tests.
const std::vector<ActiveOrganizationSelectorOption>& directory() {
  static const std::vector<ActiveOrganizationSelectorOption> options = {
      organization("o1", "Serwis Maszyn Nowak", "owner"),
      organization("o4", "Nowak Automatyka", "owner", false),
      organization("o2", "Chłodnictwo Północ", "member"),
      organization("o3", "Klima Serwis", "customer", true, "c-1")};
  return options;
}

// Lists two organizations that directory() also holds, "o1" and "o2", and one it does not, "o7".
// The name of "o7" therefore shows that the network page drew these listings and not the user's
// own organizations.
class ScreenshotNetworkDirectory final : public IndustrialNetworkDirectory {
 public:
  // Gives the same three listings whatever organization is passed.
  kit::Future<std::vector<IndustrialNetworkListing>> list(std::optional<OrganizationId>) override {
    return kit::Future<std::vector<IndustrialNetworkListing>>::ready(
        {{.category = "Serwis maszyn CNC",
          .name = "Serwis Maszyn Nowak",
          .organizationId = OrganizationId::require("o1")},
         {.category = "Chłodnictwo przemysłowe",
          .name = "Chłodnictwo Północ",
          .organizationId = OrganizationId::require("o2")},
         {.category = "Automatyka i sterowanie",
          .name = "Elektro-Mech Gdańsk",
          .organizationId = OrganizationId::require("o7")}});
  }
  // Reports success but stores nothing, so a later list() is unchanged.
  kit::Future<void> setListing(OrganizationId, std::optional<std::string>) override {
    return kit::Future<void>::ready();
  }
};

// Holds one fake backend and one client for a whole test, while shoot() rebuilds the provider
// overrides for every picture. GoogleTest makes a new fixture for each test, so backend state does
// not pass from one test to the next.
class PersonalAccountScreenshots : public testing::ScreenshotTest {
 protected:
  // Fills the fake backend first and then returns the overrides, so the data is in place before a
  // page asks for it. It runs once per picture against the same backend, with the same data each
  // time.
  std::vector<kit::Override> overrides() {
    // The notice has a version but a null acknowledgement time, so pages see it as not yet
    // acknowledged.
    backend->onRpc("get_my_privacy_notice", [](const Json&, const auto&) {
      return Json{{"versionId", "v-3"},
                  {"versionLabel", "2026.2"},
                  {"contentMarkdown", "# Informacja RODO"},
                  {"acknowledgedAt", nullptr}};
    });
    // One approved application with no company or program assigned. Its owner_note is the text the
    // onboarding picture must show, so the two have to change together.
    backend->setTable("service_company_recruitment_applications",
                      Json::array({Json{{"id", "a1"},
                                        {"company_name", "Serwis Maszyn Nowak"},
                                        {"contact_name", "Anna Nowak"},
                                        {"contact_email", "anna@nowak.example"},
                                        {"status", "approved"},
                                        {"owner_note", "Witamy w programie wdrożeniowym."},
                                        {"service_company_id", nullptr},
                                        {"assigned_program_id", nullptr},
                                        {"created_at", "2026-03-02T09:30:00Z"}}}));
    // The same person as anna() returns and as currentUserProvider gives below; a different id or
    // address would make the pages disagree about who is signed in.
    const PlatformIdentity identity{ProfileId::require("p1"), "Anna", "Nowak", "anna@nowak.example", {}};
    std::vector<OrganizationMembership> memberships;
    // Taken from directory() so the platform context and the organization selector describe the
    // same memberships.
    for (const auto& option : directory()) memberships.push_back(option.membership);
    PlatformContext context(identity, memberships);
    // Not loading, so the settled page is drawn. The theme mode stays light in the dark pictures
    // too, because the dark flag reaches themedApp alone; the Polish locale fits the Polish texts
    // the finders look for.
    organization_settings::ServiceCompanySettingsState settings{
        .themeMode = AccountThemeMode::light, .locale = SupportedAppLocale::polish, .isLoading = false};
    // A single asset with 240 credits available. The loader below captures this value by copy,
    // because it can run after this function has returned.
    Json wallet{{"assets", Json::array({Json{{"assetKey", "credits"}, {"available", 240}}})}};
    return {
        backendClientProvider.overrideWithValue(client),
        currentUserProvider.overrideWithValue(
            std::optional<AppUser>(AppUser{identity.id, "Anna", "Nowak", "anna@nowak.example", true})),
        platformContextResolutionStateProvider.overrideWithValue(ResolvedPlatformContextState(
            PlatformContextResolved{context, organizationAvailabilityFor(context)})),
        currentActiveOrganizationSelectorOptionsProvider.overrideWithValue(directory()),
        currentActingContextOptionsViewProvider.overrideWithValue(
            ActingContextOptionsView{{ActingContextOption::personalAccount()}}),
        personalWalletLoaderProvider.overrideWithValue(
            PersonalWalletLoader([wallet] { return kit::Future<Json>::ready(wallet); })),
        organization_settings::serviceCompanySettingsControllerProvider.overrideWith([settings](kit::Ref&) {
          // The provider builds its controller around a copy of the settings prepared above, so
          // nothing has to be loaded from the backend for them.
          return std::make_shared<organization_settings::FixedSettingsController>(settings);
        }),
        latestAppReleaseProvider.overrideWithValue(std::optional<AppReleaseManifest>(currentRelease())),
        industrialNetworkDirectoryProvider.overrideWithValue(
            std::shared_ptr<IndustrialNetworkDirectory>(std::make_shared<ScreenshotNetworkDirectory>())),
        localPreferencesProvider.overrideWithValue(
            std::shared_ptr<kit::Preferences>(std::make_shared<kit::testing::InMemoryPreferences>())),
    };
  }

  // `shows`: what each picture must show.
  void shoot(const std::string& name, const std::vector<kit::ui::Finder>& shows,
             std::function<WidgetPtr()> page, kit::ui::Size size = {1280, 800}) {
    // Light first, then dark, each with its own app and its own overrides.
    for (bool dark : {false, true}) {
      // The name "personal-home" becomes "personal-home-light.png" and "personal-home-dark.png",
      // so each shoot() call in this fixture needs a name of its own.
      const std::string file = name + (dark ? "-dark.png" : "-light.png");
      SCOPED_TRACE(file);
      // The page function is copied into the closure and called for each app, so the two pictures
      // do not share a page widget made here.
      WidgetPtr app = talvaris::testing::themedApp(dark, [page]() -> WidgetPtr { return page(); });
      // Calling overrides() here gives every picture new in-memory preferences and a new network
      // directory, so a preference written while drawing the light picture is not there for the
      // dark one.
      EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(app, path(file), shows,
                                                           {.size = size, .overrides = overrides()}));
    }
  }

  // Must be declared before the client: members are initialized in declaration order, and the
  // client's initializer reads this pointer.
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  // The fake supplies both the configuration and the second argument, so the client is tied to the
  // same object that overrides() fills.
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
};

// The user the settings pages take as an argument; it has to match the one overrides() puts in
// currentUserProvider.
AppUser anna() {
  return AppUser{ProfileId::require("p1"), "Anna", "Nowak", "anna@nowak.example", true};
}

TEST_F(PersonalAccountScreenshots, DrawsTheHomePageWideAndNarrow) {
  // The same page and finder at two sizes: the default 1280 by 800 here and 720 by 900 below, so
  // the organization's name must survive the narrow layout.
  shoot("personal-home", {find::text("Serwis Maszyn Nowak")}, [] { return make<PersonalAccountHomePage>(); });
  shoot("personal-home-narrow", {find::text("Serwis Maszyn Nowak")},
        [] { return make<PersonalAccountHomePage>(); }, {720, 900});
}

// One page class drawn for three destinations, each with finders for text of its own, so a
// destination that showed the wrong section would fail. The first two use taller pictures than the
// default 800.
TEST_F(PersonalAccountScreenshots, DrawsTheSettingsDestinations) {
  shoot("personal-settings", {find::text("E-mail logowania: anna@nowak.example")},
        [] { return make<PersonalAccountSettingsPage>(anna(), PersonalDestination::settings); },
        {1280, 1100});
  // The address comes from anna(), so changing it there changes the text expected here and in the
  // settings picture.
  shoot("personal-security", {find::text("Aktualny adres: anna@nowak.example"), find::text("Zmień hasło")},
        [] { return make<PersonalAccountSettingsPage>(anna(), PersonalDestination::security); }, {1280, 900});
  shoot("personal-appearance", {find::text("Jasny"), find::text("Ciemny"), find::text("Polski")},
        [] { return make<PersonalAccountSettingsPage>(anna(), PersonalDestination::appearance); });
}

TEST_F(PersonalAccountScreenshots, DrawsOnboardingAndTheIndustrialNetwork) {
  // The page's callback does nothing because no step is completed here. The expected text is the
  // note from the application row in overrides(), which shows that the row travelled from the
  // backend to the page.
  shoot("personal-onboarding", {find::text("Witamy w programie wdrożeniowym.")}, [] {
    return make<PersonalAccountShell>(make<AccountOnboardingPage>([] {}), PersonalDestination::help);
  });
  shoot("industrial-network", {find::text("Elektro-Mech Gdańsk")}, [] {
    return make<PersonalAccountShell>(make<IndustrialNetworkPage>(), PersonalDestination::industrialNetwork);
  });
  // The dialog is drawn as the body of a plain scaffold, without the account shell, in a smaller
  // picture.
  shoot("industrial-network-join", {find::text("Serwis Maszyn Nowak")},
        [] {
          // The choices pass through industrialNetworkOwnedOrganizations instead of being listed
          // by hand, so this picture also depends on that function keeping "o1".
          std::vector<ActiveOrganizationSelectorOption> owned =
              industrialNetworkOwnedOrganizations(directory());
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::Center>(make<IndustrialNetworkJoinDialog>(owned))});
        },
        {900, 560});
}

}  // namespace
}  // namespace talvaris::personal_account
