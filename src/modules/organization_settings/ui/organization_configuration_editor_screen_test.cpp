// The configuration editor's screen headless over a recording port: a preference switch previews and
// applies against the read's version, a version conflict locks the switches until a reload, and an actor
// who may change the configured set sees what a removal would leave without its dependencies.
#include "src/modules/organization_settings/ui/organization_configuration_editor_screen.h"

#include <gtest/gtest.h>

#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/configuration/organization_configuration_test_support.h"

namespace talvaris::organization_settings {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;

// Drives the real screen through taps on widget keys and checks both the visible Polish texts and
// what arrived at the recording port. The fixture's show puts a prepared read into the port, wraps
// the port in a command, injects it through a provider override and pumps the app until the load
// has settled. The port stays reachable afterwards, so a test can make the next apply fail or
// inspect recorded calls.
class ConfigurationEditorScreen : public ::testing::Test {
 protected:
  // Must be called first in each test, since it creates the tester the other helpers dereference.
  // The actor decides which controls react.
  void show(bool v1, OrganizationConfigurationCommandActor actor) {
    auto read = std::make_shared<const OrganizationConfigurationCommandRead>(
        OrganizationConfigurationCommandRead::fromJson(testing::configurationReply(
            "org-1",
            {testing::moduleJson("customers", true), testing::moduleJson("devices", true),
             testing::moduleJson("reports", false), testing::moduleJson("rentals", true, true, true)},
            v1, "v-7")));
    // Has to be in place before the widget is pumped, because the screen starts its load in
    // initState.
    port_->readReplies = {read};
    auto command =
        std::make_shared<const OrganizationConfigurationCommand>(testing::configurationTestRegistry(), port_);
    kit::ui::WidgetTester::Options options{.surfaceSize = {1000, 900}, .locale = "pl"};
    // The screen's state reads its command from this provider, so the override is what leads its
    // calls to port_.
    options.overrides = {organizationConfigurationCommandProvider.overrideWithValue(
        std::shared_ptr<const OrganizationConfigurationCommand>(command))};
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester_->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [actor](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<OrganizationConfigurationEditorScreen>(OrganizationId::require("org-1"), actor)});
        }}));
    // Lets the first load finish, so tests begin with the module rows on screen.
    tester_->pumpAndSettle();
  }
  // Settles after the tap, so expectations see the state after the coroutines behind a button have
  // finished and not the busy state.
  void tapKey(const std::string& key) {
    tester_->tap(find::byKey(key));
    tester_->pumpAndSettle();
  }
  // Matches part of a text, which the version check needs: the screen puts the organization's name
  // and a separator before it in the same text.
  bool shows(const std::string& text) { return tester_->exists(find::textContaining(text)); }

  // Shared with the command built in show, so a change made here after show still affects the
  // running screen.
  std::shared_ptr<testing::RecordingConfigurationPort> port_ =
      std::make_shared<testing::RecordingConfigurationPort>();
  std::unique_ptr<kit::ui::WidgetTester> tester_;
};

TEST_F(ConfigurationEditorScreen, APreferenceSwitchPreviewsAndAppliesAgainstTheReadsVersion) {
  show(false, {});
  EXPECT_EQ(port_->lastReadId, OrganizationId::require("org-1"));
  EXPECT_TRUE(shows("Wersja konfiguracji: v-7"));
  EXPECT_FALSE(tester_->isEnabled(find::byKey("configuration-configured-customers")))
      << "an owner keeps the set";
  EXPECT_FALSE(tester_->isEnabled(find::byKey("configuration-apply"))) << "nothing drafted";
  // The module starts switched on, so this tap drafts false, the value expected in the applied
  // change below. No preview button is needed, because moving a switch previews at once.
  tapKey("configuration-preference-devices");
  ASSERT_TRUE(tester_->exists(find::byKey("configuration-preview")));
  EXPECT_TRUE(shows("Zmiana jest gotowa do zastosowania."));
  tapKey("configuration-apply");
  ASSERT_EQ(port_->applied.size(), 1u);
  EXPECT_EQ(port_->applied[0].moduleKey, "devices");
  EXPECT_EQ(port_->applied[0].preferenceEnabled, false);
  // The version sent must be that of the read the draft was based on, here "v-7", so that a change
  // made elsewhere can be detected.
  EXPECT_EQ(port_->applied[0].expectedConfigurationVersion, "v-7");
  EXPECT_TRUE(shows("Zmiana została zapisana."));
}

TEST_F(ConfigurationEditorScreen, AVersionConflictLocksTheSwitchesUntilAReload) {
  show(false, {});
  // Set after the load, so the read succeeds and just the apply fails.
  port_->applyError = std::make_exception_ptr(OrganizationConfigurationVersionConflictException());
  tapKey("configuration-preference-devices");
  tapKey("configuration-apply");
  EXPECT_TRUE(shows("Konfiguracja zmieniła się. Odśwież przed zastosowaniem zmiany."));
  // Checks a different module from the one that was moved: the conflict locks the whole list, not
  // one row.
  EXPECT_FALSE(tester_->isEnabled(find::byKey("configuration-preference-rentals")));
  port_->applyError = nullptr;
  tapKey("configuration-reload");
  EXPECT_EQ(port_->reads, 2u) << "the first load and the reload";
  EXPECT_TRUE(tester_->isEnabled(find::byKey("configuration-preference-rentals")));
  // The message is looked up by key because success and failure share it; its absence shows that
  // neither is left after the reload.
  EXPECT_FALSE(tester_->exists(find::byKey("configuration-message")));
}

TEST_F(ConfigurationEditorScreen, RemovingAModuleFromTheSetShowsWhatWouldLackIt) {
  show(true, {.platformInternalFullAccess = true, .mayEditConfiguredModules = true});
  // Two taps are needed, since changing the set only drafts it and the preview comes from its own
  // button.
  tapKey("configuration-configured-customers");
  tapKey("configuration-preview-set");
  ASSERT_TRUE(tester_->exists(find::byKey("configuration-preview")));
  EXPECT_TRUE(shows("Zmiana nie spełnia zasad modułów"));
  EXPECT_TRUE(shows("Usunięte z zestawu: Klienci"));
  // The same module appears as removed and as missing, because a module still in the set depends
  // on it. That makes the preview invalid, so apply stays disabled.
  EXPECT_TRUE(shows("Brakujące zależności: Klienci"));
  EXPECT_FALSE(tester_->isEnabled(find::byKey("configuration-apply")));
  EXPECT_TRUE(port_->applied.empty());
}

}  // namespace
}  // namespace talvaris::organization_settings
