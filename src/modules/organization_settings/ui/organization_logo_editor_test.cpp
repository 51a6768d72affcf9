// The owner's logo editor headless: who sees it, the checks a chosen file passes before it becomes the
// draft, save and remove against the announced version with their outcome texts, a draft dropped by a
// context change, and the question before leaving with a draft.
#include "src/modules/organization_settings/ui/organization_logo_editor.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/errors.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/image.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/core/read_failure.h"
#include "src/modules/organization_settings/testing/settings_fake_overrides.h"
#include "src/organizations/logo/organization_logo_file.h"
#include "src/organizations/logo/testing/png_header_codec.h"

namespace talvaris::organization_settings {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Runs the logo editor in a widget tester with a fake file picker, a codec for PNG headers and a
// logo source that records its calls. show() builds the app and opens the editor page, the helpers
// pick files, tap buttons or switch the organization, and the tests then compare the screen with
// the recorded requests. The expected texts are Polish because the tester runs with the locale
// "pl". A plain test at the end checks how failures map to message keys without any screen.
constexpr const char* kSaved = "Logo organizacji zostało zapisane.";
constexpr const char* kConflict = "Logo zmieniła inna osoba. Odśwież dane przed ponownym zapisem.";
constexpr const char* kFailure = "Nie udało się zapisać logo. Sprawdź plik i spróbuj ponownie.";

// show() must come first in a test: it creates the tester and sets the source that the other
// helpers and the checks use. Calling it again starts over with a new tester.
class LogoEditorScreen : public ::testing::Test {
 protected:
  // The editor on a page pushed over a home page, so that leaving it is a pop.
  void show(const std::string& role = "owner", SettingsLogoFixture logo = {}) {
    // Kept so that a test can inspect the reads, uploads and removes the editor caused.
    source_ = logo.source;
    kit::ui::WidgetTester::Options options{.surfaceSize = {1000, 900}, .locale = "pl"};
    // Only the owner's screen is tied to context_, so switchOrganization() has an effect only
    // after show("owner").
    options.overrides =
        settingsFakeOverrides(role, {"rentals"}, std::nullopt, role == "owner" ? &context_ : nullptr, logo);
    options.overrides.push_back(
        appFilePickerProvider.overrideWithValue(std::shared_ptr<kit::FilePicker>(picker_)));
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    // choose() in the editor finds its codec through this scope; without it each picked file would
    // be refused.
    tester_->pumpWidget(make<kit::ui::ImageCodecScope>(
        &codec_, make<material::MaterialApp>(
                     material::MaterialAppOptions{.home = [](kit::ui::BuildContext& home) -> WidgetPtr {
                       kit::ui::BuildContext* at = &home;
                       return make<material::Scaffold>(material::ScaffoldOptions{
                           .body = make<material::TextButton>(
                               "open", material::ButtonOptions{.onPressed = [at] {
                                 (void)material::Navigator::of(*at).push(
                                     material::pageRoute([](kit::ui::BuildContext&) -> WidgetPtr {
                                       return make<material::Scaffold>(
                                           material::ScaffoldOptions{.body = make<OrganizationLogoEditor>()});
                                     }));
                               }})});
                     }})));
    tester_->tap(find::text("open"));
    tester_->pumpAndSettle();
  }
  // The picker's answer is set before the tap, because the pump that follows runs the whole choice
  // to its end. No file stands for a cancelled dialog.
  void choose(std::optional<kit::testing::FakeFile> file) {
    picker_->answerOpen(std::move(file));
    tester_->tap(find::byKey("logo-choose"));
    tester_->pumpAndSettle();
  }
  void tapKey(const std::string& key) {
    tester_->tap(find::byKey(key));
    tester_->pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester_->exists(find::text(text)); }
  // Goes to org-2 and back to org-1. The editor ends under the organization it began with, so a
  // draft that is gone afterwards was dropped by the change itself and not merely hidden.
  void switchOrganization() {
    tester_->container()
        .read(context_.notifier())
        ->setState(
            testing::OrganizationContextTestWorld::context(testing::testOrganization("org-2"), "owner"));
    // Settles in between so that the editor goes through org-2 as a state of its own before the
    // way back.
    tester_->pumpAndSettle();
    tester_->container()
        .read(context_.notifier())
        ->setState(
            testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner"));
    tester_->pumpAndSettle();
  }

  kit::StateProvider<std::optional<PlatformContext>> context_{[](kit::Ref&) {
    return std::optional<PlatformContext>(
        testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner"));
  }};
  testing::PngHeaderCodec codec_;
  std::shared_ptr<kit::testing::FakeFilePicker> picker_ = std::make_shared<kit::testing::FakeFilePicker>();
  std::shared_ptr<FakeOrganizationLogoSource> source_;
  // Declared last and so destroyed first, while the codec, picker and context the widgets refer to
  // still exist.
  std::unique_ptr<kit::ui::WidgetTester> tester_;
};

TEST_F(LogoEditorScreen, OnlyTheOwnerSeesItAndRemoveNeedsAStoredLogo) {
  show("member");
  EXPECT_FALSE(tester_->exists(find::byKey("organization-logo-editor")));
  show("owner");
  EXPECT_TRUE(shows("Logo organizacji"));
  EXPECT_FALSE(tester_->exists(find::byKey("logo-remove")));
  EXPECT_FALSE(tester_->isEnabled(find::byKey("logo-save"))) << "nothing to save without a draft";
  // The third screen has a stored logo at version 3. The remove button appears, and the source
  // sees exactly one read, for that very reference.
  show("owner",
       {.logo = OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 3}, .logoVersion = 3});
  EXPECT_TRUE(tester_->exists(find::byKey("logo-remove")));
  EXPECT_EQ(source_->reads, std::vector<OrganizationLogoReference>{
                                (OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 3})});
}

// The cases sit on both sides of each limit: 2048 pixels wide passes and 2049 does not, exactly 2
// MiB (2097152 bytes) passes and one byte more does not. The file named .webp with plain text
// shows that a permitted extension is not enough.
TEST_F(LogoEditorScreen, AChosenFileBecomesTheDraftOnlyWhenItPassesTheChecks) {
  struct Case {
    const char* name;
    kit::testing::FakeFile file;
    bool draft;
  };
  const std::vector<Case> cases = {
      {"2048 square, exactly 2 MiB",
       {"logo.png", testing::pngHeader(2048, 2048, kOrganizationLogoMaxBytes)},
       true},
      {"one byte over 2 MiB", {"logo.png", testing::pngHeader(10, 10, kOrganizationLogoMaxBytes + 1)}, false},
      {"2049 wide", {"logo.png", testing::pngHeader(2049, 10)}, false},
      {"not an image", {"logo.webp", "hello"}, false},
      {"empty", {"logo.jpg", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen for each case, since a refused file leaves an earlier draft in place and the
    // first case would otherwise show through in the next.
    show();
    choose(c.file);
    EXPECT_EQ(tester_->exists(find::byKey("logo-draft")), c.draft);
    EXPECT_EQ(shows(kFailure), !c.draft);
    // Saving is possible exactly when there is a draft, so a refused file must leave the button
    // disabled.
    EXPECT_EQ(tester_->isEnabled(find::byKey("logo-save")), c.draft);
    EXPECT_TRUE(source_->uploads.empty()) << "choosing sends nothing";
  }
  // A cancelled choice differs from a refused file: there is no draft, but no message either.
  show();
  choose(std::nullopt);
  EXPECT_FALSE(tester_->exists(find::byKey("logo-draft"))) << "a cancelled dialog changes nothing";
  EXPECT_FALSE(tester_->exists(find::byKey("logo-message")));
  ASSERT_FALSE(picker_->openRequests().empty());
  EXPECT_EQ(picker_->openRequests().back().filters[0].extensions,
            (std::vector<std::string>{"png", "jpg", "jpeg", "webp"}));
}

// Each case runs one upload to its end. Both forms of the conflict give the conflict text and its
// retry button, another error gives the general text, and only success gives up the draft.
TEST_F(LogoEditorScreen, SavesAgainstTheAnnouncedVersionAndNamesTheOutcome) {
  struct Case {
    const char* name;
    std::function<std::exception_ptr()> failure;  // none: saved
    const char* message;
    bool keepsDraft;
  };
  const std::vector<Case> cases = {
      {"saved", nullptr, kSaved, false},
      {"refused as changed",
       [] { return std::make_exception_ptr(kit::backend::BackendError(409, "40001", "changed")); }, kConflict,
       true},
      {"edge function conflict",
       [] {
         return std::make_exception_ptr(
             kit::backend::FunctionError("organization-logo", 409, "{}", kit::Json()));
       },
       kConflict, true},
      {"session changed", [] { return std::make_exception_ptr(kit::StateError("Identity session changed")); },
       kFailure, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsLogoFixture fixture{.logo = OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 3},
                                .logoVersion = 3};
    // The completer holds the upload open, so the progress bar and the disabled buttons can be
    // checked before the outcome is decided.
    kit::Completer<OrganizationLogoReference> answer;
    fixture.source->onUpload = [answer](std::int64_t) { return answer.future(); };
    show("owner", fixture);
    choose(kit::testing::FakeFile{"logo.png", testing::pngHeader(100, 50)});
    tapKey("logo-save");
    EXPECT_TRUE(tester_->exists(find::byKey("logo-saving")));
    EXPECT_FALSE(tester_->isEnabled(find::byKey("logo-choose")));
    EXPECT_FALSE(tester_->isEnabled(find::byKey("logo-save"))) << "one save at a time";
    ASSERT_EQ(source_->uploads.size(), 1u);
    EXPECT_EQ(source_->uploads[0].organizationId, "org-1");
    // The version comes from the fixture's logoVersion, which shows that the editor passes on what
    // was announced.
    EXPECT_EQ(source_->uploads[0].expectedVersion, 3);
    EXPECT_EQ(source_->uploads[0].bytes, testing::pngHeader(100, 50));
    // An empty function stands for success; otherwise it makes the error the upload fails with.
    if (c.failure) {
      answer.completeError(c.failure());
    } else {
      answer.complete(OrganizationLogoReference{OrganizationLogoAssetId::require("a-2"), 4});
    }
    tester_->pumpAndSettle();
    EXPECT_TRUE(shows(c.message));
    EXPECT_FALSE(tester_->exists(find::byKey("logo-saving")));
    EXPECT_EQ(tester_->exists(find::byKey("logo-draft")), c.keepsDraft);
    EXPECT_EQ(tester_->exists(find::byKey("logo-conflict-retry")), std::string(c.message) == kConflict);
  }
}

// No draft is chosen here, so the test also shows that removing does not need one. The request
// carries version 7, and the outcome uses the same text as a save.
TEST_F(LogoEditorScreen, RemovesWithTheCurrentVersion) {
  show("owner",
       {.logo = OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 7}, .logoVersion = 7});
  tapKey("logo-remove");
  ASSERT_EQ(source_->removes.size(), 1u);
  EXPECT_EQ(source_->removes[0].expectedVersion, 7);
  EXPECT_TRUE(shows(kSaved));
}

// Two situations in a row: first the change meets an idle draft, then an upload that is still
// open.
TEST_F(LogoEditorScreen, AContextChangeDropsTheDraftAndALateAnswer) {
  kit::Completer<OrganizationLogoReference> answer;
  SettingsLogoFixture fixture;
  fixture.source->onUpload = [answer](std::int64_t) { return answer.future(); };
  show("owner", fixture);
  choose(kit::testing::FakeFile{"logo.png", testing::pngHeader(100, 50)});
  ASSERT_TRUE(tester_->exists(find::byKey("logo-draft")));
  switchOrganization();
  EXPECT_FALSE(tester_->exists(find::byKey("logo-draft"))) << "dropped without asking";
  EXPECT_FALSE(tester_->exists(find::byKey("logo-discard-dialog")));

  choose(kit::testing::FakeFile{"logo.png", testing::pngHeader(100, 50)});
  tapKey("logo-save");
  switchOrganization();
  // The upload succeeds only after the change. Had the editor applied the answer, the text for a
  // saved logo would appear under a context that did not ask for it.
  answer.complete(OrganizationLogoReference{OrganizationLogoAssetId::require("a-2"), 1});
  tester_->pumpAndSettle();
  EXPECT_FALSE(shows(kSaved)) << "the answer belongs to the context before";
  EXPECT_FALSE(tester_->exists(find::byKey("logo-saving")));
}

// The first attempt is cancelled and the second confirmed, so both answers are tested on the same
// draft.
TEST_F(LogoEditorScreen, LeavingWithADraftAsksFirst) {
  show();
  choose(kit::testing::FakeFile{"logo.png", testing::pngHeader(100, 50)});
  // maybePop() is used because it respects the page's leave guard; the context is taken from a
  // button inside the editor page.
  auto leave = [this] {
    (void)material::Navigator::of(*tester_->element(find::byKey("logo-choose"))).maybePop();
    tester_->pumpAndSettle();
  };
  leave();
  ASSERT_TRUE(tester_->exists(find::byKey("logo-discard-dialog")));
  EXPECT_TRUE(shows("Niezapisane logo"));
  tester_->tap(find::text("Anuluj"));
  tester_->pumpAndSettle();
  EXPECT_TRUE(tester_->exists(find::byKey("logo-draft"))) << "cancel keeps the page and the draft";

  leave();
  // There is no further call to leave() after this tap: the editor itself pops the page one frame
  // after dropping the draft.
  tester_->tap(find::text("Odrzuć szkic"));
  tester_->pumpAndSettle();
  EXPECT_FALSE(tester_->exists(find::byKey("organization-logo-editor"))) << "the page is left";
  EXPECT_TRUE(shows("open"));
}

// The code "40001" alone makes a conflict, even with status 400 instead of 409. Another database
// code, a function error with status 413 and an unconfirmed save all fall back to the general
// failure.
TEST(OrganizationLogoFailureKey, ConflictOnlyForAChangedVersion) {
  EXPECT_EQ(
      organizationLogoFailureKey(std::make_exception_ptr(kit::backend::BackendError(400, "40001", "x"))),
      "logoConflict");
  EXPECT_EQ(
      organizationLogoFailureKey(std::make_exception_ptr(kit::backend::BackendError(403, "42501", "x"))),
      "logoFailure");
  EXPECT_EQ(organizationLogoFailureKey(std::make_exception_ptr(
                kit::backend::FunctionError("organization-logo", 413, "{}", kit::Json()))),
            "logoFailure");
  EXPECT_EQ(organizationLogoFailureKey(
                std::make_exception_ptr(ReadFailure("logoSaveUnconfirmed", "Invalid confirmed logo"))),
            "logoFailure");
}

}  // namespace
}  // namespace talvaris::organization_settings
