// The signed-in home by surface (workspace, root message pages, selection required, splash) and its
// actions, and the context switcher choosing another organization: the selections change and directory
// reads in flight are voided.
#include "src/workspace/authenticated_session_home.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/acting_context_options.h"
#include "src/app/acting_context_switcher.h"
#include "src/app/authenticated_app_surface.h"
#include "src/app/platform_surface_selection.h"
#include "src/identity/session_providers.h"
#include "src/organizations/active_organization_directory_request_clock.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/workspace/personal_credit_balance.h"
#include "src/workspace/workspace_test_world.h"

namespace talvaris {
namespace {

using kit::ui::find::byKey;

// Builds the context of one person, p1, who is an owner in the single organization o1, which is
// also the selected one. With platformOwner the identity also carries the system role key
// "platform_owner", which is all that separates the two platform administration cases below.
PlatformContext ownerContext(bool platformOwner = false) {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
  if (platformOwner) identity.systemRoleKeys = {"platform_owner"};
  const OrganizationId o1 = OrganizationId::require("o1");
  return PlatformContext(identity, {{o1, MembershipRole::owner, true, std::nullopt}}, o1);
}

// Pins the providers the home reads, so each test picks its surface directly instead of reaching
// it through real resolution. The order of the list matters:
// FollowsTheHomesLanguageAndTheOptionsLoad removes the options view by its index, 2. A non-null
// invalidations is captured as a pointer and written later, so the int must outlive the world.
std::vector<kit::Override> homeOverrides(AuthenticatedAppSurface surface, int* invalidations = nullptr,
                                         bool platformOwner = false) {
  PlatformContext context = ownerContext(platformOwner);
  ActingContextOption alpha{.kind = ActingContextKind::organization,
                            .organizationId = OrganizationId::require("o1"),
                            .label = "Alfa Serwis"};
  // o2 is offered as an option although ownerContext has a membership in o1 only. The switcher
  // test needs just the option, not a membership behind it.
  ActingContextOption beta{.kind = ActingContextKind::organization,
                           .organizationId = OrganizationId::require("o2"),
                           .label = "Beta Serwis"};
  return {
      platformContextResolutionStateProvider.overrideWithValue(ResolvedPlatformContextState(
          PlatformContextResolved{context, organizationAvailabilityFor(context)})),
      authenticatedAppSurfaceProvider.overrideWithValue(surface),
      currentActingContextOptionsViewProvider.overrideWithValue(
          ActingContextOptionsView{{ActingContextOption::personalAccount(), alpha, beta}}),
      personalWalletLoaderProvider.overrideWithValue(PersonalWalletLoader([] {
        // The future is already completed with an empty list of assets, so no test waits for a
        // wallet to load.
        return kit::Future<kit::Json>::ready(kit::Json{{"assets", kit::Json::array()}});
      })),
      invalidateActiveOrganizationContextSourcesProvider.overrideWithValue(
          std::function<void()>([invalidations] {
            // With the default null pointer the invalidation still runs but is not counted.
            if (invalidations) ++*invalidations;
          })),
  };
}

// A headless tester over the world's container.
std::unique_ptr<kit::ui::WidgetTester> testerOver(testing::TestWorld& world, kit::ui::Size surface,
                                                  std::string locale = "pl") {
  // The wrap closure keeps a reference to the world, so the world has to be declared before the
  // tester and be destroyed after it, as every test here does.
  return std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
      .surfaceSize = surface,
      .locale = std::move(locale),
      .wrap = [&world](kit::ui::WidgetPtr w) -> kit::ui::WidgetPtr {
        // The scope uses the world's own container instead of creating one, so what a tap changes
        // in a provider can be read back through world.container.
        return kit::ui::make<kit::ui::UncontrolledProviderScope>(world.container, std::move(w));
      }});
}

// Each case fixes one surface value and looks for the key of the screen that should answer it,
// plus a text where one is given. The platform administration surface appears twice, because the
// surface alone does not decide the screen: with the operator's role the owner home shows, without
// it the denied page.
TEST(AuthenticatedSessionHome, ShowsTheScreenOfEachSurface) {
  struct Case {
    const char* name;
    AuthenticatedAppSurface surface;
    const char* key;
    const char* text;
    // Defaults to false so that only the one case that needs the role has to name it.
    bool platformOwner = false;
  };
  const std::vector<Case> cases = {
      {"workspace", AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")},
       "sidebar-menu", "Panel organizacji"},
      {"forbidden", AuthenticatedAppSurfaceForbidden{}, "root-forbidden",
       "Nie udało się otworzyć organizacji."},
      {"failure", AuthenticatedAppSurfaceFailure{}, "root-failure",
       "Nie udało się wczytać kontekstu organizacji."},
      {"selection required", AuthenticatedAppSurfaceSelectionRequired{}, "root-selection-required",
       "Wybierz, jako kto działasz"},
      {"personal account", AuthenticatedAppSurfacePersonalAccount{}, "personal-account-surface", "Ala Nowak"},
      {"loading", AuthenticatedAppSurfaceLoading{}, "splash-page", nullptr},
      {"platform administration", AuthenticatedAppSurfacePlatformAdministration{}, "platform-owner-home",
       "Administracja Talvaris", true},
      {"platform administration without the operator's role", AuthenticatedAppSurfacePlatformAdministration{},
       "platform-owner-home-denied", "Brak dostępu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world and tester for each case, so no selection or mounted widget carries over from
    // the surface before.
    testing::TestWorld world(homeOverrides(c.surface, nullptr, c.platformOwner));
    world.signIn(testing::testProfile("p1"));
    std::unique_ptr<kit::ui::WidgetTester> owned = testerOver(world, {1280, 720});
    kit::ui::WidgetTester& tester = *owned;
    tester.pumpWidget(kit::ui::make<AuthenticatedSessionHome>("pl"));
    tester.loop().runUntilIdle();
    tester.pumpAndSettle();
    EXPECT_TRUE(tester.exists(byKey(c.key)));
    // The splash has a null text, so for it the key is the only check.
    if (c.text) {
      EXPECT_TRUE(tester.exists(kit::ui::find::text(c.text)));
    }
  }
}

// The primary button must call the invalidation of the context sources; the secondary one must
// change the platform surface selection to the personal account. The surface itself stays pinned
// to failure by the override, so the test reads the selection provider and does not expect another
// screen.
TEST(AuthenticatedSessionHome, TheFailurePageRetriesAndReturnsToTheAccount) {
  // Declared before the world because the override writes through its address.
  int invalidations = 0;
  testing::TestWorld world(homeOverrides(AuthenticatedAppSurfaceFailure{}, &invalidations));
  world.signIn(testing::testProfile("p1"));
  std::unique_ptr<kit::ui::WidgetTester> owned = testerOver(world, {1280, 720});
  kit::ui::WidgetTester& tester = *owned;
  tester.pumpWidget(kit::ui::make<AuthenticatedSessionHome>("pl"));
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.tap(byKey("root-failure-primary")));
  // Read straight after the tap, with no settling between, and exactly one: a single tap must not
  // invalidate twice.
  EXPECT_EQ(invalidations, 1);
  ASSERT_TRUE(tester.tap(byKey("root-failure-secondary")));
  tester.pumpAndSettle();
  const auto& selection = world.container.read(platformSurfaceSelectionProvider);
  // Stops the test here when nothing was selected, before the optional is dereferenced on the next
  // line.
  ASSERT_TRUE(selection.has_value());
  EXPECT_EQ(selection->kind(), PlatformSurfaceKind::personalAccount);
}

// Starts at Alfa Serwis (o1), picks Beta Serwis (o2) from the opened switcher and checks three
// effects of that one choice: the active organization, the platform surface, and the request clock
// that decides whether a directory answer still counts.
TEST(ActingContextSwitcher, ChoosingAnotherOrganizationSelectsItAndVoidsDirectoryReadsInFlight) {
  testing::TestWorld world(
      homeOverrides(AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")}));
  world.signIn(testing::testProfile("p1"));
  std::unique_ptr<kit::ui::WidgetTester> owned = testerOver(world, {800, 400});
  kit::ui::WidgetTester& tester = *owned;
  // The switcher is mounted directly in an app, not through AuthenticatedSessionHome, so only its
  // own behaviour is under test.
  tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
      kit::ui::material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<kit::ui::Align>(kit::ui::make<ActingContextSwitcher>(),
                                             kit::ui::Alignment::topLeft());
      }}));
  tester.pumpAndSettle();
  // The label comes from matching the context's selected organization, o1, with the option alpha.
  EXPECT_EQ(tester.textOf(byKey("acting-context-current-label")), "Alfa Serwis");
  auto clock = world.container.read(activeOrganizationDirectoryRequestClockProvider);
  // Stands for a directory read that started before the switch and has not answered yet. It has to
  // begin before the tap, otherwise the check at the end would prove nothing.
  const auto inFlight = clock->begin();
  ASSERT_TRUE(tester.tap(byKey("acting-context-switcher")));
  // The options are on screen only once the switcher has opened, so this settles before looking
  // for one by its label.
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.tap(kit::ui::find::text("Beta Serwis")));
  tester.pumpAndSettle();
  const auto& active = world.container.read(activeOrganizationSelectionProvider);
  // Both the selection and its organization id can be absent, so both are checked before the id is
  // dereferenced.
  ASSERT_TRUE(active && active->organizationId());
  EXPECT_EQ(active->organizationId()->value(), "o2");
  const auto& surface = world.container.read(platformSurfaceSelectionProvider);
  ASSERT_TRUE(surface.has_value());
  EXPECT_EQ(surface->kind(), PlatformSurfaceKind::organization);
  EXPECT_FALSE(clock->isLatest(inFlight));  // a directory answer asked for before the switch is dropped
}

}  // namespace
}  // namespace talvaris

namespace talvaris {
namespace {

// Feeds the home its language from a provider, in the place the composition root has in the
// application. It keeps a plain pointer, so the provider must outlive the mounted widget.
class LanguageHome final : public kit::ui::ConsumerWidget {
 public:
  explicit LanguageHome(const kit::StateProvider<std::string>* language) : language(language) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    // Watching, rather than reading once, is what rebuilds the home with the new language when the
    // test sets the state.
    return kit::ui::make<AuthenticatedSessionHome>(ref.watch(*language));
  }
  const kit::StateProvider<std::string>* language;
};

// Changes two inputs one after the other under a mounted switcher. The language goes from "en" to
// "pl" while the options are still loading, then the options arrive; each change must reach the
// label without mounting the tree again.
TEST(ActingContextSwitcher, FollowsTheHomesLanguageAndTheOptionsLoad) {
  kit::StateProvider<std::string> language{[](kit::Ref&) { return std::string("en"); }};
  // Begins with no options and isLoading set, so the switcher has a loading label to show until
  // the test replaces the view.
  kit::StateProvider<ActingContextOptionsView> view{
      [](kit::Ref&) { return ActingContextOptionsView{.options = {}, .isLoading = true}; }};
  std::vector<kit::Override> overrides = homeOverrides(AuthenticatedAppSurfacePersonalAccount{});
  // Index 2 is the third entry of homeOverrides, after the context state and the surface. Adding
  // or moving an entry ahead of it there would remove the wrong override here.
  overrides.erase(overrides.begin() + 2);  // the options view is this test's own
  // The override watches the local provider, so a setState on view passes through to whatever
  // watches the options. It captures view by reference, which holds because view is declared
  // before the world.
  overrides.push_back(currentActingContextOptionsViewProvider.overrideWith(
      [&view](kit::Ref& ref) { return ref.watch(view); }));
  // Puts the switcher in the place of the personal account screen, so it sits below the home and
  // takes its language from there.
  overrides.push_back(personalAccountSurfaceProvider.overrideWithValue(PersonalAccountSurfaceBuilder([] {
    return kit::ui::make<kit::ui::Align>(kit::ui::make<ActingContextSwitcher>(),
                                         kit::ui::Alignment::topLeft());
  })));
  testing::TestWorld world(std::move(overrides));
  world.signIn(testing::testProfile("p1"));
  // The tester's locale stays "en" throughout, so the Polish text expected later can come only
  // from the language given to the home.
  std::unique_ptr<kit::ui::WidgetTester> owned = testerOver(world, {800, 400}, "en");
  kit::ui::WidgetTester& tester = *owned;
  tester.pumpWidget(kit::ui::make<LanguageHome>(&language));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(kit::ui::find::text("Acting as")));
  world.container.read(language.notifier())->setState("pl");
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(kit::ui::find::text("Działasz teraz jako")));
  // Still loading at this point, so the label is the loading text, now in Polish.
  EXPECT_EQ(tester.textOf(byKey("acting-context-current-label")), "Wczytywanie organizacji…");
  // Only the options are given; isLoading falls back to its default. The label then changes to the
  // person's name from ownerContext.
  world.container.read(view.notifier())
      ->setState(ActingContextOptionsView{{ActingContextOption::personalAccount()}});
  tester.pumpAndSettle();
  EXPECT_EQ(tester.textOf(byKey("acting-context-current-label")), "Ala Nowak");
}

}  // namespace
}  // namespace talvaris
