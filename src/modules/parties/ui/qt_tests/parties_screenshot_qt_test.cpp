// Offscreen screenshots of the party card, the registry section with the lookup panel, and the manual
// editor, written into the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <chrono>

#include "kit/async/future.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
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
#include "src/modules/parties/logic/party_search.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/modules/parties/ui/party_card.h"
#include "src/modules/parties/ui/party_identity_verification_section.h"
#include "src/modules/parties/ui/party_manual_editor.h"
#include "src/modules/parties/ui/party_picker.h"
#include "src/modules/parties/ui/party_registry_card_section.h"
#include "src/modules/parties/ui/party_registry_lookup_panel.h"
#include "src/modules/parties/ui/party_sharing.h"
#include "src/modules/parties/ui/registry_candidate_preview.h"
#include "src/organizations/platform_context_providers.h"
#include "src/parties/model/testing/party_fixtures.h"
#include "src/platform/membership_role.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::parties {
namespace {

namespace material = kit::ui::material;
namespace find = kit::ui::find;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;

// Renders party widgets offscreen from fixture data and saves each picture while checking that
// given texts are on screen. The helpers turn fixture JSON into models through the models' own
// parsers, page wraps a widget in app, theme and locale, and screenshotOverrides replaces the
// directory, user and organization providers. Tests whose widgets load data first set handlers on
// the shared fake directory, then build the widget, then capture it. Widgets with nested loads go
// through saveSettledScreenshot, which waits longer before the capture.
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

// The ids have to agree with the rest of the scene: p1 is also the AppUser id in
// screenshotOverrides and the profile handed to the sharing section, and o1 is the organization
// passed to the widgets. Changing one of them here alone would show a person or organization that
// does not match the signed-in context.
PlatformContext ownerContext() {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {"platform_owner"}};
  const OrganizationId organization = OrganizationId::require("o1");
  return PlatformContext(identity, {{organization, MembershipRole::owner, true, std::nullopt}}, organization);
}

// The overrides share the caller's directory object instead of copying it, so handlers a test puts
// on directory_ are the ones the widgets reach.
std::vector<kit::Override> screenshotOverrides(std::shared_ptr<testing::FakePartyDirectory> directory) {
  // The pointer is converted to the PartyDirectory base explicitly, because the provider deals in
  // the interface and knows nothing of the fake.
  return {partyDirectoryProvider.overrideWithValue(std::shared_ptr<PartyDirectory>(directory)),
          currentUserProvider.overrideWithValue(
              std::optional<AppUser>(AppUser{ProfileId::require("p1"), "Ala", "Nowak", "", true})),
          activeOrganizationPlatformContextProvider.overrideWithValue(
              std::optional<PlatformContext>(ownerContext()))};
}

// The theme is given as both the light and the dark one, so the brightness setting of the machine
// cannot change the picture. The locale is fixed to Polish because the tests look for Polish
// texts. Padding takes 24 on each side, so a picture 780 wide leaves 732 for the body, enough for
// the 720 boxes used below.
WidgetPtr page(const material::ThemeData& theme, WidgetPtr body) {
  // The body is captured by value, since the home callback runs after this function has returned.
  return make<kit::ui::LocaleScope>(
      "pl", make<material::MaterialApp>(material::MaterialAppOptions{
                .theme = theme, .darkTheme = theme, .home = [body](kit::ui::BuildContext&) -> WidgetPtr {
                  return make<material::Scaffold>(material::ScaffoldOptions{
                      .body = make<kit::ui::SingleChildScrollView>(
                          make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), body))});
                }}));
}

// Both halves are Expanded and so get equal widths: in a picture 1100 wide, 1100 - 48 of padding -
// 24 of gap leaves 1028, or 514 for each. Aligning to the start keeps the tops level and lets the
// shorter half keep its own height.
WidgetPtr sideBySide(WidgetPtr left, WidgetPtr right) {
  return make<kit::ui::Row>(
      WidgetList{make<kit::ui::Expanded>(std::move(left)), kit::ui::SizedBox::ofWidth(24),
                 make<kit::ui::Expanded>(std::move(right))},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
}

// GoogleTest builds a new fixture for each test, so handlers set on directory_ in one test do not
// reach the next.
class PartiesScreenshots : public testing::ScreenshotTest {
 protected:
  // Pins local time while the test runs, so that times are drawn the same on machines in other
  // zones. In January Warsaw is one hour ahead of UTC: 10:15Z becomes 11:15.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  // Kept as a shared pointer because the provider overrides hold the same object as the test.
  std::shared_ptr<testing::FakePartyDirectory> directory_ = std::make_shared<testing::FakePartyDirectory>();
};

// The two expected names differ in letter case on purpose: the mixed-case one belongs to the card
// and the upper-case one to the candidate, so finding both shows that both halves were drawn.
TEST_F(PartiesScreenshots, DrawsThePartyCardAndTheCandidatePreview) {
  const PartyRegistryCandidate candidate = PartyRegistryCandidate::fromJson(testing::registryCandidateJson());
  for (bool dark : {false, true}) {
    material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    // EXPECT instead of ASSERT lets the dark picture be written even when the light one fails.
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        page(theme, sideBySide(make<PartyCard>(screenshotParty("manual", "provisional"), [] {}),
                               make<RegistryCandidatePreview>(candidate))),
        path(dark ? "party-card-dark.png" : "party-card-light.png"),
        {find::text("Serwis Północ sp. z o.o."), find::text("SERWIS PÓŁNOC SPÓŁKA Z O.O.")},
        {.size = {1100, 620}, .overrides = screenshotOverrides(directory_)}));
  }
}

// One registry state feeds both halves: the section loads it through the fake directory, while the
// lookup panel receives it directly as existingState. Using the same object keeps the conflict
// shown on the left the same as the one on the right.
TEST_F(PartiesScreenshots, DrawsTheRegistrySectionWithAConflictAndTheLookupPanel) {
  // The id and revision 3 appear twice, in the JSON and in the PartyRef passed to the parser;
  // change them together.
  const PartyRegistryState state = PartyRegistryState::fromJson(
      testing::registryStateJson(testing::kPartyA, 3, kit::Json::array({testing::registryConflictJson()}),
                                 "2099-01-01T00:00:00Z"),
      PartyRef(testing::kPartyA, 3));
  // Answers with an already completed future, whatever the arguments. The state is captured by
  // value, so the handler does not depend on the local variable.
  directory_->onRegistryState = [state](auto, auto) { return kit::Future<PartyRegistryState>::ready(state); };
  const PartyProjection party = screenshotParty("registry", "conflict");
  EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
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
      {find::text("Serwis Północ sp. z o.o."), find::text("SERWIS PÓŁNOC SPÓŁKA Z O.O.")},
      {.size = {1300, 1500}, .overrides = screenshotOverrides(directory_)}));
}

// The editor is 640 wide, which fits the 652 that page leaves of a picture 700 wide. The tall
// picture gives the form room below the first fields.
TEST_F(PartiesScreenshots, DrawsTheManualEditor) {
  EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
      page(AppTheme::lightTheme(),
           make<kit::ui::SizedBox>(640, -1,
                                   make<PartyManualEditor>(PartyManualEditorOptions{
                                       .party = screenshotParty("manual", "provisional")}))),
      path("party-manual-editor.png"), {find::text("Serwis Północ sp. z o.o.")},
      {.size = {700, 1400}, .overrides = screenshotOverrides(directory_)}));
}

// Like savesScreenshotShowing, but grabbed once the nested loads of the screen have answered (a few frames
// after the first painted one), since the link panels load inside sections that load first.
::testing::AssertionResult saveSettledScreenshot(WidgetPtr widget, const std::string& path,
                                                 const std::vector<kit::ui::Finder>& shows,
                                                 kit::qt::testing::ScreenshotOptions options) {
  // Only the overrides are moved out of options, so its size and limit stay readable here and
  // below.
  testing::ScreenshotHost app("screenshot", options.size, std::move(options.overrides));
  app.setRootWidget(std::move(widget));
  bool painted = false;
  // Registered before show, otherwise the first paint could pass unnoticed and the wait below
  // would run to its limit.
  app.onFirstPaintedFrame([&painted] { painted = true; });
  app.show();
  // Keeps the application running until the flag is set; a false result means the limit passed
  // first, and the test then fails with the picture's path in the message.
  if (!kit::qt::testing::runUntil([&painted] { return painted; }, options.limit)) {
    return ::testing::AssertionFailure() << path << ": nothing was painted";
  }
  // Measured on the steady clock, so a change of the system time cannot shorten or stretch the
  // wait.
  const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  // The condition turns true after 600 ms, well inside the two-second limit. The result is ignored
  // because the picture is taken either way, and a load that has not answered shows up as a
  // missing text.
  kit::qt::testing::runUntil([&settled] { return std::chrono::steady_clock::now() > settled; },
                             std::chrono::seconds(2));
  // The host must still be alive here, as the picture is grabbed from it.
  return kit::qt::testing::savedShowing(kit::qt::testing::grabPicture(app, shows), path);
}

// Source and state are left to the fixture's defaults. The accountLinked flag separates a contact
// kept by an organization (false in the custody test) from the person's own account party (true in
// the sharing test).
PartyProjection screenshotPerson(const char* id, const char* name, bool accountLinked) {
  return PartyProjection::fromJson(testing::partyJson(
      {.partyId = id,
       .kind = "person",
       .displayName = name,
       .accountLinked = accountLinked,
       .registeredAddress = kit::Json{
           {"line1", "ul. Lipowa 3"}, {"postalCode", "20-020"}, {"city", "Lublin"}, {"country", "PL"}}}));
}

// Builds a claim in the wanted state as JSON and then parses it, so the result passes the same
// reader as a received one. An issued claim has no recipient yet and gets null; for other states,
// such as pending or approved, a recipient with a linked account and a consent expiry are added.
PartyProfileLink screenshotClaim(std::string_view state, const char* claimId, const char* until) {
  kit::Json recipient = nullptr;
  if (state != "issued") {
    recipient = testing::partyJson({.partyId = testing::kPartyB,
                                    .kind = "person",
                                    .displayName = "Jan Kowalski",
                                    .source = "profile",
                                    .accountLinked = true});
  }
  kit::Json claim = testing::claimJson(
      state, testing::partyJson({.kind = "person", .displayName = "Jan Kowalski (Hydro-Tech)"}), recipient);
  // Each call returns the changed object, so the result has to be assigned back before the next
  // member is set.
  claim = testing::withMember(claim, "claimId", claimId);
  claim = testing::withMember(claim, "issuedExpiresAt", until);
  claim = testing::withMember(claim, "recipientIsMe", true);
  if (state != "issued") claim = testing::withMember(claim, "consentExpiresAt", "2099-03-01T12:00:00Z");
  return PartyProfileLink::parse(claim);
}

// Gives the picker a fixed page of three organizations and ignores the query, so the picture does
// not depend on how a search matches.
class ScreenshotSearchSource final : public PartySearchSource {
 public:
  kit::Future<PartySearchPage> search(std::optional<PartyId>, PartyKind, std::optional<OrganizationId>,
                                      std::string) override {
    std::vector<PartyProjection> items;
    const char* names[] = {"Hydro-Tech Poznań sp. z o.o.", "Hydro-Serwis Kraków S.A.", "Hydrotherm Gdańsk"};
    const char* states[] = {"provisional", "provisional", "stale"};
    // The index is the last digit of the id, giving endings 1, 2 and 3; a single digit keeps the
    // UUID at its proper length. The second row alone has a linked account and the third alone is
    // stale, so one picture covers these variants.
    for (int i = 0; i < 3; ++i) {
      items.push_back(PartyProjection::fromJson(
          testing::partyJson({.partyId = "20000000-0000-4000-8000-00000000000" + std::to_string(i + 1),
                              .displayName = names[i],
                              .state = states[i],
                              .accountLinked = i == 1})));
    }
    return kit::Future<PartySearchPage>::ready(PartySearchPage(std::move(items), true));
  }
};

// The claim is pending and the access allows approval, which is what makes the approve button, one
// of the two expected texts, appear. The expiry in 2099 keeps the claim from running out between
// runs.
TEST_F(PartiesScreenshots, DrawsTheCustodyPanelInTheIdentitySection) {
  const PartyProfileLink pending = screenshotClaim("pending", testing::kClaimId, "2099-01-01T00:15:00Z");
  // Reports identity verification as unavailable, so the section is drawn without a provider.
  directory_->onIdentityVerification = [](PartyRef) {
    return kit::Future<PartyIdentityVerification>::ready(
        PartyIdentityVerification{.unavailableReason = "provider_not_configured"});
  };
  // The panel asks for this inside a section that loads first, hence the settled capture below.
  directory_->onProfileLinkAccess = [pending](PartyId) {
    return kit::Future<PartyProfileLinkAccess>::ready(
        PartyProfileLinkAccess{.canApprove = true, .canCancel = true, .claim = pending});
  };
  for (bool dark : {false, true}) {
    material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    EXPECT_TRUE(saveSettledScreenshot(
        page(theme, make<kit::ui::SizedBox>(
                        720, -1,
                        make<PartyIdentityVerificationSection>(PartyIdentityVerificationSectionOptions{
                            .party = screenshotPerson(testing::kPartyA, "Jan Kowalski (Hydro-Tech)", false),
                            .organizationId = OrganizationId::require("o1")}))),
        path(dark ? "party-custody-panel-dark.png" : "party-custody-panel-light.png"),
        {find::text("Osoba wyraziła zgodę — oczekuje zatwierdzenia opiekuna"),
         find::text("Zatwierdź powiązanie · MFA")},
        {.size = {780, 1500}, .overrides = screenshotOverrides(directory_)}));
  }
}

// Three loads need an answer: the account's own party, its shares and the profile link requests.
// The expected texts come from the first and the last, so an inbox that stays empty fails the
// test.
TEST_F(PartiesScreenshots, DrawsTheSharingSectionWithTheProfileLinkInbox) {
  directory_->onGetMyAccountParty = [] {
    return kit::Future<PartyProjection>::ready(screenshotPerson(testing::kPartyB, "Ala Nowak", true));
  };
  directory_->onShares = [](PartyId, std::optional<ProfileId>) {
    return kit::Future<PartySharePage>::ready(
        PartySharePage{{PartyShareGrant{ProfileId::require("8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b02"),
                                        PartyId::require("3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11"),
                                        kit::tryParseIso8601("2026-01-12T10:15:00Z")}},
                       false,
                       std::nullopt});
  };
  // The two claims need different ids, as they stand for separate requests in one list; their
  // states differ so that the picture shows a pending and an approved one.
  directory_->onProfileLinkRequests = [](std::optional<PartyClaimId>) {
    return kit::Future<PartyProfileLinkPage>::ready(PartyProfileLinkPage{
        {screenshotClaim("pending", testing::kClaimId, "2026-01-01T00:15:00Z"),
         screenshotClaim("approved", "7d1e2f30-4a5b-4c6d-8e9f-0a1b2c3d4e02", "2026-01-01T00:15:00Z")},
        false,
        std::nullopt});
  };
  for (bool dark : {false, true}) {
    material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    EXPECT_TRUE(saveSettledScreenshot(
        page(theme, make<kit::ui::SizedBox>(720, -1, make<MyAccountPartySharing>(ProfileId::require("p1")))),
        path(dark ? "party-sharing-inbox-dark.png" : "party-sharing-inbox-light.png"),
        {find::text("Ala Nowak"), find::text("Jan Kowalski (Hydro-Tech)")},
        {.size = {780, 2300}, .overrides = screenshotOverrides(directory_)}));
  }
}

// The picker takes its results from the search source in its options. The initial query starts it
// with text already entered, so no typing has to be simulated, and the settled capture leaves time
// for the results to appear.
TEST_F(PartiesScreenshots, DrawsThePartyPickerWithResults) {
  auto source = std::make_shared<ScreenshotSearchSource>();
  for (bool dark : {false, true}) {
    material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    EXPECT_TRUE(saveSettledScreenshot(
        page(theme, make<kit::ui::SizedBox>(
                        720, -1,
                        make<PartyPicker>(PartyPickerOptions{.kind = PartyKind::organization,
                                                             .organizationId = OrganizationId::require("o1"),
                                                             .onSelected = [](const PartyProjection&) {},
                                                             .onCreateManual = [] {},
                                                             .searchSource = source,
                                                             .initialQuery = "Hydro"}))),
        path(dark ? "party-picker-dark.png" : "party-picker-light.png"),
        {find::text("Hydro-Serwis Kraków S.A."), find::text("Hydrotherm Gdańsk")},
        {.size = {780, 1700}, .overrides = screenshotOverrides(directory_)}));
  }
}

}  // namespace
}  // namespace talvaris::parties
