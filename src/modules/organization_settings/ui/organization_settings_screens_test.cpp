// The settings page headless: who sees the tabs, the section query, and the owner's module switch: a
// turn-on that lacks a dependency is refused with the missing names, a turn-off asks first, and a change of
// context closes the open question without writing.
#include <gtest/gtest.h>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/image.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/organization_settings/testing/settings_fake_overrides.h"
#include "src/modules/organization_settings/ui/billing_profile_section.h"
#include "src/modules/organization_settings/ui/organization_settings_page.h"
#include "src/organizations/logo/testing/png_header_codec.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::organization_settings {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;

// Drives the settings page through a headless widget tester and checks it by the Polish texts and
// widget keys it shows. Each test calls show first, since there is no tester before that, then
// taps and lets the screen settle before looking at the result. Navigation is observed by
// overriding the router function with one that records locations. The billing form rules at the
// end are plain functions and are tested without a screen.
class SettingsScreens : public ::testing::Test {
 protected:
  // Every call replaces the tester, so a test can show several configurations in turn without
  // carrying over the previous page's state. The surface is tall so that the page's content has
  // room.
  void show(std::vector<kit::Override> overrides, OrganizationSettingsPageOptions options = {}) {
    kit::ui::WidgetTester::Options tester{.surfaceSize = {1200, 1600}, .locale = "pl"};
    tester.overrides = std::move(overrides);
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(tester));
    tester_->pumpWidget(make<kit::ui::ImageCodecScope>(
        &codec_, make<material::MaterialApp>(material::MaterialAppOptions{
                     .home = [options](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
                       // The options are captured by value because the builder may run again after
                       // show has returned.
                       return make<OrganizationSettingsPage>(options);
                     }})));
    tester_->pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester_->exists(find::text(text)); }
  bool showsKey(const std::string& key) { return tester_->exists(find::byKey(key)); }
  // Takes the bare module key: "rentals" taps the widget keyed
  // "settings-module-preference-rentals".
  void toggle(const std::string& module) {
    tester_->tap(find::byKey("settings-module-preference-" + module));
    tester_->pumpAndSettle();
  }

  // Starts as the owner of org-1. Only a test that passes its address to settingsFakeOverrides is
  // driven by it, and can then switch the organization under a live page.
  kit::StateProvider<std::optional<PlatformContext>> context_{[](kit::Ref&) {
    return std::optional<PlatformContext>(
        testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner"));
  }};
  // Declared before tester_ so that it is destroyed after it; the widget tree holds a pointer to
  // this codec.
  testing::PngHeaderCodec codec_;
  std::unique_ptr<kit::ui::WidgetTester> tester_;
};

TEST_F(SettingsScreens, OnlyTheOwnerGetsTheTabsAndTheSectionQueryOpensModules) {
  show(settingsFakeOverrides("member"));
  EXPECT_TRUE(shows("Tylko właściciel tej organizacji może zmieniać jej ustawienia."));
  EXPECT_FALSE(showsKey("settings-tabs"));

  show(settingsFakeOverrides(), {.section = "modules"});
  EXPECT_TRUE(showsKey("settings-modules"));
  EXPECT_TRUE(shows("Moduły tej organizacji"));
  EXPECT_FALSE(showsKey("settings-billing"));

  // Any section other than "modules" falls back to tab 0, so "people" needs no case of its own.
  show(settingsFakeOverrides(), {.section = "people"});
  EXPECT_TRUE(showsKey("settings-billing"));
  EXPECT_TRUE(shows("Serwis Północ sp. z o.o."));
  EXPECT_FALSE(showsKey("settings-modules"));
}

TEST_F(SettingsScreens, TurningOnWithoutADependencyNamesWhatIsMissingAlphabetically) {
  // maintenance needs devices and customers; both are off.
  show(settingsFakeOverrides("owner", {"customers", "devices", "maintenance"}), {.section = "modules"});
  toggle("maintenance");
  // The expected sentence pins the order of the missing names, Klienci before Urządzenia, as well
  // as their presence.
  EXPECT_TRUE(
      shows("Nie można włączyć Przeglądy i utrzymanie bez: Klienci, Urządzenia. Włączenie nie uruchamia "
            "innych modułów automatycznie."));
  // A refused turn-on only explains itself; the confirmation dialog belongs to turning off.
  EXPECT_FALSE(tester_->exists(find::byKey("organization-module-disable-dialog")));
}

TEST_F(SettingsScreens, TurningOffAsksWithTheDependentsAndAContextChangeClosesTheQuestion) {
  show(settingsFakeOverrides("owner", {}, std::nullopt, &context_), {.section = "modules"});
  toggle("customers");
  ASSERT_TRUE(tester_->exists(find::byKey("organization-module-disable-dialog")));
  EXPECT_TRUE(shows("Wyłączyć Klienci?"));
  EXPECT_TRUE(tester_->exists(
      find::textContaining("Utrata obowiązkowej zależności dla: Przeglądy i utrzymanie, Urządzenia.")));
  // Moves the page to org-2 while the question is still open. Nothing is tapped, so the dialog can
  // disappear only because of the context change.
  tester_->container()
      .read(context_.notifier())
      ->setState(testing::OrganizationContextTestWorld::context(testing::testOrganization("org-2"), "owner"));
  tester_->pumpAndSettle();
  EXPECT_FALSE(tester_->exists(find::byKey("organization-module-disable-dialog")));

  show(settingsFakeOverrides("owner", {}, std::nullopt, &context_), {.section = "modules"});
  toggle("rentals");
  ASSERT_TRUE(shows("Wyłączyć Wypożyczalnia?"));
  // With no dependent to name, the question leaves out the sentence about lost dependencies.
  EXPECT_FALSE(tester_->exists(find::textContaining("Utrata obowiązkowej")));
  tester_->tap(find::text("Anuluj"));
  tester_->pumpAndSettle();
  EXPECT_FALSE(tester_->exists(find::byKey("organization-module-disable-dialog")));
}

TEST_F(SettingsScreens, TheBackButtonAndTheExtensionsRowGoThroughTheRouterAndTabZeroHoldsTheLogo) {
  std::vector<std::string> visited;
  std::vector<kit::Override> overrides = settingsFakeOverrides();
  // The recorder replaces real navigation, so the page stays in place after a tap and both
  // controls can be tried on one screen.
  overrides.push_back(appNavigateToLocationProvider.overrideWithValue(
      std::function<void(const std::string&)>([&visited](const std::string& to) { visited.push_back(to); })));
  show(std::move(overrides));
  EXPECT_TRUE(showsKey("organization-logo-editor"));
  EXPECT_TRUE(shows("Logo organizacji"));
  // No onOpenExtensions is given, so the row falls back to navigateTo and its location reaches the
  // recorder.
  tester_->tap(find::text("Rozszerzenia"));
  tester_->tap(find::byKey("settings-back"));
  EXPECT_EQ(visited, (std::vector<std::string>{"/extensions", "/"}));
  tester_->tap(find::text("Moduły i dostęp"));
  tester_->pumpAndSettle();
  EXPECT_FALSE(showsKey("organization-logo-editor"));
}

TEST_F(SettingsScreens, TheBackButtonAsksBeforeLeavingALogoDraft) {
  std::vector<std::string> visited;
  auto picker = std::make_shared<kit::testing::FakeFilePicker>();
  std::vector<kit::Override> overrides = settingsFakeOverrides();
  overrides.push_back(appNavigateToLocationProvider.overrideWithValue(
      std::function<void(const std::string&)>([&visited](const std::string& to) { visited.push_back(to); })));
  overrides.push_back(appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker)));
  show(std::move(overrides));
  // The answer has to be in place before the tap that opens the picker. A 200 by 100 PNG header is
  // enough here, since the scope supplies PngHeaderCodec.
  picker->answerOpen(kit::testing::FakeFile{"logo.png", testing::pngHeader(200, 100)});
  tester_->tap(find::byKey("logo-choose"));
  tester_->pumpAndSettle();
  ASSERT_TRUE(showsKey("logo-draft"));
  tester_->tap(find::byKey("settings-back"));
  tester_->pumpAndSettle();
  // The guard held the navigation back: the recorder was not called and the question appeared
  // instead.
  EXPECT_TRUE(visited.empty());
  ASSERT_TRUE(showsKey("logo-discard-dialog"));
  // The search is limited to the dialog, so another "Anuluj" on the page cannot be tapped by
  // mistake.
  tester_->tap(find::descendant(find::byKey("logo-discard-dialog"), find::text("Anuluj")));
  tester_->pumpAndSettle();
  EXPECT_TRUE(showsKey("logo-draft"));
  EXPECT_TRUE(visited.empty());
  tester_->tap(find::byKey("settings-back"));
  tester_->pumpAndSettle();
  tester_->tap(find::text("Odrzuć szkic"));
  tester_->pumpAndSettle();
  EXPECT_FALSE(showsKey("logo-draft"));
  tester_->tap(find::byKey("settings-back"));
  // Discarding removes the draft without navigating. A single "/" is expected, and it comes from
  // the tap made after the draft was gone.
  EXPECT_EQ(visited, std::vector<std::string>{"/"});
}

TEST(BillingProfileForm, Rules) {
  // A name of spaces only counts as missing.
  EXPECT_EQ(billingLegalNameProblem("  "), "Nazwa prawna firmy jest wymagana.");
  EXPECT_EQ(billingLegalNameProblem("Serwis"), std::nullopt);
  // The address is optional, but one that is given needs a single @, no spaces, and a domain with
  // something after its dot.
  EXPECT_EQ(billingEmailProblem(""), std::nullopt);
  EXPECT_EQ(billingEmailProblem("faktury@serwis.pl"), std::nullopt);
  EXPECT_EQ(billingEmailProblem("faktury@serwis"), "Podaj poprawny adres e-mail.");
  EXPECT_EQ(billingEmailProblem("faktury@serwis."), "Podaj poprawny adres e-mail.");
  EXPECT_EQ(billingEmailProblem("fak tury@serwis.pl"), "Podaj poprawny adres e-mail.");
  EXPECT_EQ(billingEmailProblem("a@b@c.pl"), "Podaj poprawny adres e-mail.");
  // Surrounding spaces are not counted and lower case is accepted: " pl " has four characters but
  // passes as two.
  EXPECT_EQ(billingCountryProblem(" pl "), std::nullopt);
  EXPECT_EQ(billingCountryProblem("POL"), "Kod kraju musi mieć dokładnie 2 znaki.");
  EXPECT_EQ(billingCountryProblem("P"), "Kod kraju musi mieć dokładnie 2 znaki.");
}

}  // namespace
}  // namespace talvaris::organization_settings
