// Offscreen screenshots of the platform settings tab (build/<preset>/src/screenshots/): the hub, the
// operator data form, the legal documents list, the editor of the terms in edit and in preview mode, and
// the privacy and cookies statement, light, in Polish and English.
#include <gtest/gtest.h>

#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/platform_admin/testing/platform_admin_world.h"
#include "src/modules/platform_admin/testing/platform_settings_world.h"
#include "src/modules/platform_admin/ui/platform_settings_section.h"
#include "src/shared/controls/app_button.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::platform_admin {
namespace {

using kit::ui::make;
namespace find = kit::ui::find;
namespace material = kit::ui::material;

// Fills a store with a complete operator profile, four document summaries and one draft, so that
// every pane in the shots has something to show. The details are invented demo data.
std::shared_ptr<testing::ScriptedSettingsStore> demoSettings() {
  auto store = std::make_shared<testing::ScriptedSettingsStore>();
  store->profile = PlatformOperatorProfile{.legalName = "Talvaris Demo sp. z o.o.",
                                           .tradeName = "Talvaris",
                                           .legalForm = "spółka z ograniczoną odpowiedzialnością",
                                           .addressLine = "ul. Przemysłowa 12",
                                           .addressComponents = PostalAddress::fromJson(kit::Json{
                                               {"street", "ul. Przemysłowa"}, {"buildingNumber", "12"}}),
                                           .postalCode = "60-101",
                                           .city = "Poznań",
                                           .country = "Polska",
                                           .nip = "7791234567",
                                           .regon = "301234567",
                                           .krs = "0000123456",
                                           .contactEmail = "kontakt@demo.talvaris.test",
                                           .privacyEmail = "rodo@demo.talvaris.test",
                                           .supportEmail = "pomoc@demo.talvaris.test"};
  // The one document with both a draft and a published version. The legal pane's expected "v1.0"
  // comes from its published label, the only one among the summaries.
  PlatformLegalDocumentSummary terms{.documentKey = PlatformLegalDocumentKey::terms,
                                     .draftVersionId = LegalDocumentVersionId::require("d-1"),
                                     .draftVersionLabel = "v1.1",
                                     .draftUpdatedAt = kit::DateTime::utc(2026, 2, 10, 10, 30),
                                     .publishedVersionId = LegalDocumentVersionId::require("p-1"),
                                     .publishedVersionLabel = "v1.0",
                                     .effectiveAt = kit::DateTime::utc(2026, 1, 15)};
  // The four rows cover the combinations of draft and published version: terms has both, the
  // privacy policy only a draft, the cookie policy neither, and the processing agreement a
  // published version without a label. The last two have no draft, which is what the expected
  // "Szkic: brak" needs.
  store->summaries = {terms,
                      {.documentKey = PlatformLegalDocumentKey::privacyPolicy,
                       .draftVersionId = LegalDocumentVersionId::require("d-2"),
                       .draftVersionLabel = "v1.1"},
                      {.documentKey = PlatformLegalDocumentKey::cookiePolicy},
                      {.documentKey = PlatformLegalDocumentKey::dataProcessingAgreement,
                       .publishedVersionId = LegalDocumentVersionId::require("p-4")}};
  // Version d-1 with label v1.1 repeats the draft in the terms summary; keep the two in step. The
  // Markdown has headings, bold text, a link and a numbered list, and its last line has bare < and
  // > signs that must come out as text, not as the start of a tag.
  store->draft = PlatformLegalDocumentDraft{
      .versionLabel = "v1.1",
      .contentMarkdown =
          "# Regulamin\n\nOperator: Talvaris Demo sp. z o.o.\n\n## Postanowienia ogólne\n\n"
          "1. Serwis służy do prowadzenia **obsługi technicznej** urządzeń.\n"
          "2. Szczegóły w [polityce prywatności](/polityka-prywatnosci).\n"
          "3. Kara wynosi <5% ceny, a >2% przy zwłoce.\n",
      .versionId = LegalDocumentVersionId::require("d-1"),
      .publishedVersionLabel = "v1.0"};
  return store;
}

// What a tap on the control of `key` calls: a card's tap or an AppButton's press.
void pressSettingsControl(talvaris::testing::ScreenshotHost& app, const std::string& key) {
  // A key that matches nothing leaves the tree as it was and reports no error here. An element has
  // one widget, so at most one of the two casts below succeeds for it.
  for (kit::ui::Element* element : find::byKey(kit::ui::Key(key)).evaluate(*app.root().rootElement())) {
    if (const auto* card = dynamic_cast<const material::Card*>(&element->widget())) {
      // A card without onTap is not tappable and is skipped, as is a button without onPressed
      // below.
      if (card->options.onTap) card->options.onTap();
    }
    if (const auto* button = dynamic_cast<const shared::controls::AppButton*>(&element->widget())) {
      if (button->options.onPressed) button->options.onPressed();
    }
  }
  // The press may replace the pane, and the next key is searched for in whatever the tree holds
  // after this wait.
  kit::qt::testing::runFor(std::chrono::milliseconds(400));
}

// Every picture starts at the hub in a new host, so a shot of a nested pane lists the whole way to
// it in its presses.
class PlatformSettingsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  static kit::qt::testing::Picture render(const std::string& language,
                                          const std::vector<std::string>& presses,
                                          const std::vector<kit::ui::Finder>& shows) {
    // A store of its own for each picture keeps anything one shot does to the settings out of the
    // next.
    const std::shared_ptr<testing::ScriptedSettingsStore> store = demoSettings();
    // The fake launcher takes the place of the real one, so no link in these panes can open a
    // browser during the test. The casts to the base pointer types match what the two providers
    // hold.
    talvaris::testing::ScreenshotHost app(
        "platform-settings", {1000, 1700},
        {platformSettingsStoreProvider.overrideWithValue(std::shared_ptr<PlatformSettingsStore>(store)),
         appUrlLauncherProvider.overrideWithValue(
             std::shared_ptr<kit::UrlLauncher>(std::make_shared<kit::testing::FakeUrlLauncher>())),
         platformContextResolutionStateProvider.overrideWithValue(testing::resolvedContextOf("p1", true))});
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [] {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<PlatformSettingsSection>())});
        },
        nullptr, language));
    app.show();
    // The key search needs a mounted tree, so nothing is pressed before the first painted frame.
    kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); });
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // Order is part of the input: "edit-legal-terms" is pressed after "settings-legal-documents"
    // has opened the list it belongs to.
    for (const std::string& key : presses) pressSettingsControl(app, key);
    // Gives the last pane time to load and settle before the grab; the hub shot, which has no
    // presses, waits here as well.
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    return kit::qt::testing::grabPicture(app, shows);
  }
};

TEST_F(PlatformSettingsScreenshots, TheHubAndEachPane) {
  // One row per shot. The name becomes the file name, the presses are shared by both languages
  // because they are keys, and the expected texts are listed per language. The preview row repeats
  // the editor's two presses and adds the toggle, since it cannot continue from the previous shot.
  const struct {
    const char* name;
    std::vector<std::string> presses;
    std::vector<kit::ui::Finder> polish;
    std::vector<kit::ui::Finder> english;
  } shots[] = {
      {"platform-settings-hub", {}, {find::text("Dane platformy")}, {find::text("Platform details")}},
      {"platform-settings-operator",
       {"settings-operator-data"},
       {find::text("Zapisz dane platformy")},
       {find::text("Save platform details")}},
      {"platform-settings-legal",
       {"settings-legal-documents"},
       {find::text("Opublikowano: v1.0"), find::text("Szkic: brak")},
       {find::text("Published: v1.0"), find::text("Draft: none")}},
      {"platform-settings-editor",
       {"settings-legal-documents", "edit-legal-terms"},
       {find::text("Opublikuj wersję")},
       {find::text("Publish version")}},
      {"platform-settings-editor-preview",
       {"settings-legal-documents", "edit-legal-terms", "legal-preview-toggle"},
       {find::text("Edycja")},
       {find::text("Edit")}},
      {"platform-settings-privacy",
       {"settings-privacy-cookies"},
       {find::text("Otwórz politykę cookies")},
       {find::text("Open cookie policy")}},
  };
  // Six rows in two languages give twelve pictures, each from its own call of render.
  for (const auto& shot : shots) {
    // All rows share the two expectations below, so without the trace a failure would not tell
    // which shot it belongs to.
    SCOPED_TRACE(shot.name);
    EXPECT_TRUE(kit::qt::testing::savedShowing(render("pl", shot.presses, shot.polish),
                                               path(std::string(shot.name) + "-pl.png")));
    // The suffix keeps the languages apart: the hub row is saved as platform-settings-hub-pl.png
    // and platform-settings-hub-en.png.
    EXPECT_TRUE(kit::qt::testing::savedShowing(render("en", shot.presses, shot.english),
                                               path(std::string(shot.name) + "-en.png")));
  }
}

}  // namespace
}  // namespace talvaris::platform_admin
