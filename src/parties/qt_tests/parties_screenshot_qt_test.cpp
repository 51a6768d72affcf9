// Offscreen screenshots of the party card, the registry section with the lookup panel, and the manual
// editor, written into the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "kit/async/future.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "src/app/app_theme.h"
#include "src/identity/session_providers.h"
#include "src/organizations/platform_context_providers.h"
#include "src/parties/party_card.h"
#include "src/parties/party_manual_editor.h"
#include "src/parties/party_registry_card_section.h"
#include "src/parties/party_registry_lookup_panel.h"
#include "src/parties/registry_candidate_preview.h"
#include "src/parties/testing/fake_party_directory.h"
#include "src/parties/testing/party_fixtures.h"

#ifndef TALVARIS_SCREENSHOT_DIR
// Renders party widgets over fixture data and saves each picture as a PNG. The helpers build the
// party, the signed-in owner and the provider overrides, page wraps a body in a themed app, and
// saveScreenshot draws the result at a given size. The tests check that saving succeeded and
// compare no pixels, so judging the look is left to a person. This fallback folder is relative, so
// it lands under the working directory when the build defines no other.
#define TALVARIS_SCREENSHOT_DIR "screenshots"
#endif

namespace talvaris {
namespace {

namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;

// Parses fixture JSON instead of filling fields, so the party has to satisfy
// PartyProjection::fromJson. The callers vary source and state; the identifiers and the address
// stay the same. The address has Polish letters, so the pictures show non-ASCII glyphs too.
PartyProjection screenshotParty(std::string source, std::string state) {
  return PartyProjection::fromJson(testing::partyJson(
      {.source = std::move(source),
       .state = std::move(state),
       .identifiers = kit::Json::array(
           {testing::identifierJson("REGON", "subject", "123456785", true, "PL", "registered_subject"),
            testing::identifierJson("tax", "declared_tax_identifier", "584-000-11-22", false)}),
       .registeredAddress = kit::Json{
           {"line1", "ul. Długa 5/3"}, {"postalCode", "80-831"}, {"city", "Gdańsk"}, {"country", "PL"}}}));
}

// One OrganizationId serves as both the membership's organization and the active one, so the two
// agree. The profile id p1 is repeated in screenshotOverrides and has to stay the same there.
PlatformContext ownerContext() {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {"platform_owner"}};
  const OrganizationId organization = OrganizationId::require("o1");
  return PlatformContext(identity, {{organization, "owner", true, std::nullopt}}, organization);
}

// The directory is passed on as the same shared object, so a handler set on it by a test is the
// one the widgets reach through partyDirectoryProvider.
std::vector<kit::Override> screenshotOverrides(std::shared_ptr<testing::FakePartyDirectory> directory) {
  return {partyDirectoryProvider.overrideWithValue(std::shared_ptr<PartyDirectory>(directory)),
          currentUserProvider.overrideWithValue(
              std::optional<AppUser>(AppUser{ProfileId::require("p1"), "Ala", "Nowak", "", true})),
          activeOrganizationPlatformContextProvider.overrideWithValue(
              std::optional<PlatformContext>(ownerContext()))};
}

// The same theme fills the light and the dark slot, so the picture does not depend on which of
// them the app picks. The builder holds its own copy of body because it runs after this function
// has returned.
WidgetPtr page(const material::ThemeData& theme, WidgetPtr body) {
  return make<kit::ui::LocaleScope>(
      "pl", make<material::MaterialApp>(material::MaterialAppOptions{
                .theme = theme, .darkTheme = theme, .home = [body](kit::ui::BuildContext&) -> WidgetPtr {
                  return make<material::Scaffold>(material::ScaffoldOptions{
                      .body = make<kit::ui::SingleChildScrollView>(
                          make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), body))});
                }}));
}

// Both sides share the width left after the gap. In a shot 1100 wide, the page padding takes 48
// and the gap 24, which leaves 1028, or 514 for each side.
WidgetPtr sideBySide(WidgetPtr left, WidgetPtr right) {
  return make<kit::ui::Row>(
      WidgetList{make<kit::ui::Expanded>(std::move(left)), kit::ui::SizedBox::ofWidth(24),
                 make<kit::ui::Expanded>(std::move(right))},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
}

// GoogleTest builds a new fixture object for each test, so handlers set on directory_ do not carry
// over. The GUI application is set up once, before the first test of the suite draws anything.
class PartiesScreenshots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { kit::qt::testing::ensureGuiApplication(); }
  static std::string path(const std::string& name) {
    // Does nothing when the folder already exists, so each call can repeat it and no test depends
    // on another having run first.
    std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
    return std::string(TALVARIS_SCREENSHOT_DIR) + "/" + name;
  }
  // Pins local time, so dates drawn in local time do not change with the machine's zone.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  std::shared_ptr<testing::FakePartyDirectory> directory_ = std::make_shared<testing::FakePartyDirectory>();
};

TEST_F(PartiesScreenshots, DrawsThePartyCardAndTheCandidatePreview) {
  const PartyRegistryCandidate candidate = PartyRegistryCandidate::fromJson(testing::registryCandidateJson());
  for (bool dark : {false, true}) {
    material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    // EXPECT_TRUE lets the loop go on, so a failed light picture does not keep the dark one from
    // being drawn.
    EXPECT_TRUE(kit::qt::testing::saveScreenshot(
        page(theme, sideBySide(make<PartyCard>(screenshotParty("manual", "provisional"), [] {}),
                               make<RegistryCandidatePreview>(candidate))),
        path(dark ? "party-card-dark.png" : "party-card-light.png"),
        {.size = {1100, 620}, .overrides = screenshotOverrides(directory_)}));
  }
}

TEST_F(PartiesScreenshots, DrawsTheRegistrySectionWithAConflictAndTheLookupPanel) {
  // The party id and version 3 go both into the JSON and into the reference that fromJson
  // receives; change them together.
  const PartyRegistryState state = PartyRegistryState::fromJson(
      testing::registryStateJson(testing::kPartyA, 3, kit::Json::array({testing::registryConflictJson()}),
                                 "2099-01-01T00:00:00Z"),
      PartyRef(testing::kPartyA, 3));
  // Without this handler the fake answers a registry read with a StateError. The ready future
  // leaves no wait before the state can be drawn, and the lambda keeps its own copy of it.
  directory_->onRegistryState = [state](auto, auto) { return kit::Future<PartyRegistryState>::ready(state); };
  const PartyProjection party = screenshotParty("registry", "conflict");
  EXPECT_TRUE(kit::qt::testing::saveScreenshot(
      page(AppTheme::lightTheme(),
           sideBySide(
               make<kit::ui::Column>(
                   WidgetList{make<PartyCard>(party), kit::ui::SizedBox::ofHeight(16),
                              make<PartyRegistryCardSection>(party, OrganizationId::require("o1"), [] {})},
                   kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                        .mainAxisSize = kit::ui::MainAxisSize::min}),
               make<PartyRegistryLookupPanel>(
                   PartyRegistryLookupPanelOptions{.organizationId = OrganizationId::require("o1"),
                                                   .existingRef = party.ref,
                                                   .existingState = state}))),
      path("party-registry-section.png"),
      {.size = {1300, 1500}, .overrides = screenshotOverrides(directory_)}));
}

TEST_F(PartiesScreenshots, DrawsTheManualEditor) {
  // The page padding leaves 652 of the 700 width, so the 640 wide editor fits. No handler is set
  // on the directory here, so a registry or search call from the editor would get a failed future.
  EXPECT_TRUE(kit::qt::testing::saveScreenshot(
      page(AppTheme::lightTheme(),
           make<kit::ui::SizedBox>(640, -1,
                                   make<PartyManualEditor>(PartyManualEditorOptions{
                                       .party = screenshotParty("manual", "provisional")}))),
      path("party-manual-editor.png"), {.size = {700, 1400}, .overrides = screenshotOverrides(directory_)}));
}

}  // namespace
}  // namespace talvaris
