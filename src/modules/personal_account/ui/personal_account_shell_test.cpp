// The personal account shell, headless: the menu as a side panel or a drawer, its entries, and what the
// entries open.
#include "src/modules/personal_account/ui/personal_account_shell.h"

#include <gtest/gtest.h>

#include "kit/ui/material/navigator.h"
#include "kit/ui/text.h"
#include "src/app/platform_surface_selection.h"
#include "src/modules/personal_account/testing/personal_account_test_world.h"
#include "src/modules/personal_account/ui/personal_account_home_page.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"

namespace talvaris::personal_account {
namespace {

using kit::ui::make;

// Checks the shell through a headless test world: each test shows the home page, taps widgets by
// key and looks at what is on the surface afterwards. The menu tests depend on the keys built from
// personalDestinationName, so a renamed destination breaks them. The later tests cover what the
// taps cause, such as routes, opened addresses and the selected surface, and the last one changes
// the language while the page is showing.
std::size_t menuTiles(PersonalAccountTestWorld& world) {
  std::size_t count = 0;
  // Walks the owner's list whoever is signed in, so the administration tile is looked for in both
  // cases and its absence shows up as a count one lower.
  for (const PersonalMenuEntry& entry : personalMenuEntries(true))
    if (world.has("personal-menu-" + std::string(personalDestinationName(entry.destination)))) ++count;
  return count;
}

TEST(PersonalAccountShell, TheMenuIsASidePanelFrom900AndADrawerBelow) {
  struct Case {
    double width;
    bool panel;
  };
  // The two widths sit on either side of the breakpoint, which pins the comparison as "at least
  // 900" and would catch a change to "more than".
  for (const Case c : {Case{900, true}, Case{899, false}}) {
    SCOPED_TRACE(c.width);
    PersonalAccountTestWorld world({}, {}, PersonalAccountWorldOptions{.surface = {c.width, 800}});
    world.show(make<PersonalAccountHomePage>());
    EXPECT_EQ(world.has("personal-account-shell-wide"), c.panel);
    EXPECT_EQ(world.has("personal-menu-settings"), c.panel);
    EXPECT_EQ(world.has("personal-open-menu"), !c.panel);
    if (c.panel) continue;
    ASSERT_TRUE(world.tap("personal-open-menu"));
    ASSERT_TRUE(world.tap("personal-menu-settings"));  // closes the drawer, then opens the page
    // The settings page comes with its own narrow shell, whose drawer starts closed, so no menu
    // tile is left showing.
    EXPECT_FALSE(world.has("personal-menu-settings"));
    EXPECT_EQ(world.tester->textOf(kit::ui::find::byKey("personal-settings-heading")), "Account settings");
  }
}

TEST(PersonalAccountShell, APlatformOwnerSeesTheAdministrationEntry) {
  for (const bool owner : {false, true}) {
    SCOPED_TRACE(owner);
    PersonalAccountTestWorld world({}, {}, PersonalAccountWorldOptions{.platformOwner = owner});
    world.show(make<PersonalAccountHomePage>());
    // Twelve destinations exist and administration is the one held back, which leaves eleven.
    // Nothing opens a drawer here, so the tiles can be counted only while the default surface is
    // wide enough for the side panel.
    EXPECT_EQ(menuTiles(world), owner ? 12u : 11u);
    EXPECT_EQ(world.has("personal-menu-administration"), owner);
  }
}

TEST(PersonalAccountShell, TheIndustrialNetworkEntryReadsTheSameInEveryLanguage) {
  for (const char* language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    PersonalAccountTestWorld world({}, {}, PersonalAccountWorldOptions{.locale = language});
    world.show(make<PersonalAccountHomePage>());
    EXPECT_TRUE(world.shows("Industrial Network"));
  }
}

TEST(PersonalAccountShell, LanguageAndAppearanceOpenTheSameSectionUnderTheirOwnHeadings) {
  struct Case {
    const char* entry;
    const char* heading;
  };
  for (const Case c :
       {Case{"personal-menu-appearance", "Appearance"}, Case{"personal-menu-language", "Language"}}) {
    SCOPED_TRACE(c.entry);
    PersonalAccountTestWorld world({});
    world.show(make<PersonalAccountHomePage>());
    ASSERT_TRUE(world.tap(c.entry));
    EXPECT_EQ(world.tester->textOf(kit::ui::find::byKey("personal-settings-heading")), c.heading);
    // Both controls must be present for either entry, as the two destinations share one section
    // and differ in the heading.
    EXPECT_TRUE(world.has("personal-theme"));
    EXPECT_TRUE(world.has("personal-language"));
  }
}

TEST(PersonalAccountShell, OrganizationsReturnsToTheRootAndSelectsThePersonalAccount) {
  PersonalAccountTestWorld world({accountOption("o1", "Alfa", "owner")});
  world.show(make<PersonalAccountHomePage>());
  ASSERT_TRUE(world.tap("personal-menu-help"));
  ASSERT_TRUE(world.tap("personal-menu-invitations"));
  ASSERT_TRUE(world.tap("personal-menu-invitations"));  // the same destination again: another copy
  auto& navigator = kit::ui::material::Navigator::of(
      *world.tester->element(PersonalAccountTestWorld::onTop("open-invitation")));
  // The home page, help and two copies of invitations make four routes: tapping the destination
  // already on top pushes it again instead of being ignored.
  EXPECT_EQ(navigator.routes().size(), 4u);
  ASSERT_TRUE(world.tap("personal-menu-organizations"));
  EXPECT_TRUE(world.has("personal-account-home"));
  // Both invitation copies must be gone, which shows that the entry unwinds the whole stack and
  // not just the top page.
  EXPECT_FALSE(world.has("open-invitation"));
  const auto& surface = world.container.read(platformSurfaceSelectionProvider);
  ASSERT_TRUE(surface.has_value());
  EXPECT_EQ(surface->kind(), PlatformSurfaceKind::personalAccount);
}

TEST(PersonalAccountShell, TheWebsiteAndTheSystemSelectionOpenThroughTheOpener) {
  // Declared before the world so that it is destroyed after it; the fake opener writes into it by
  // reference.
  std::vector<std::string> opened;
  PersonalAccountTestWorld world({}, {personalAccountExternalUriOpenerProvider.overrideWithValue(
                                         PersonalAccountExternalUriOpener([&opened](std::string address) {
                                           opened.push_back(std::move(address));
                                           // An already completed future stands for an address
                                           // that opened, so no pending work is left behind.
                                           return kit::Future<void>::ready();
                                         }))});
  world.show(make<PersonalAccountHomePage>());
  ASSERT_TRUE(world.tap("personal-menu-website"));
  ASSERT_TRUE(world.tap("personal-menu-help"));
  ASSERT_TRUE(world.tap("build-your-system"));
  // Three taps give two addresses, because the help entry just pushes a page.
  ASSERT_EQ(opened.size(), 2u);
  // The expected address is built from the first one opened, so the check holds whatever site the
  // test settings name. The next check covers the trailing slash on its own.
  EXPECT_EQ(opened[1], publicSiteAddress(opened[0], "/zbuduj-system"));
  EXPECT_EQ(publicSiteAddress("https://talvaris.com/", "/zbuduj-system"),
            "https://talvaris.com/zbuduj-system");
}

TEST(PersonalAccountShell, WithoutACatalogTheToolsPageSaysTheAreaIsNotAvailable) {
  PersonalAccountTestWorld world({});
  world.show(make<PersonalAccountHomePage>());
  ASSERT_TRUE(world.tap("personal-menu-tools"));
  EXPECT_TRUE(world.has("personal-tools-unavailable"));
}

}  // namespace
}  // namespace talvaris::personal_account

namespace talvaris::personal_account {
namespace {

// Puts a locale scope above its child and rebuilds it when the provider changes. The child is the
// same object each time, so its texts can change just by following the scope, not by being built
// anew from outside.
class SwitchableLanguage final : public kit::ui::ConsumerWidget {
 public:
  SwitchableLanguage(const kit::StateProvider<std::string>* language, kit::ui::WidgetPtr child)
      : language(language), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    return kit::ui::make<kit::ui::LocaleScope>(ref.watch(*language), child);
  }
  // Not owned: the provider must outlive the widget, which the test ensures by declaring it before
  // the world.
  const kit::StateProvider<std::string>* language;
  const kit::ui::WidgetPtr child;
};

// The person's language arrives after the first frame: every text of the surface follows it.
TEST(PersonalAccountShell, EveryTextFollowsALanguageThatArrivesLater) {
  kit::StateProvider<std::string> language{[](kit::Ref&) { return std::string("en"); }};
  PersonalAccountTestWorld world({accountOption("o1", "Alfa", "owner")});
  // Pumped directly rather than through world.show, so that the switchable scope sits above the
  // whole app.
  world.tester->pumpWidget(make<SwitchableLanguage>(
      &language, make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
                     .home = [](kit::ui::BuildContext&) { return make<PersonalAccountHomePage>(); }})));
  world.settle();
  EXPECT_TRUE(world.shows("Acting as"));
  world.container.read(language.notifier())->setState("pl");
  world.settle();
  // Checks that the old texts are gone as well as that the new ones appear, since a widget that
  // kept its first language would otherwise go unnoticed.
  for (const char* english : {"Acting as", "Create an organization", "Your organizations"})
    EXPECT_FALSE(world.shows(english)) << english;
  EXPECT_TRUE(world.shows("Działasz teraz jako"));
  EXPECT_TRUE(world.shows("Utwórz organizację"));
}

}  // namespace
}  // namespace talvaris::personal_account
