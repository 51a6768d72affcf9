// Offscreen screenshots of the organization settings page's two tabs, the non-owner notice, the module
// turn-off confirmation, the logo editor, the file budget and numbering dialogs and the configuration
// editor, in the light and the dark theme (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/qt/qt_image_codec.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/image.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/app/app_theme.h"
#include "src/modules/organization_settings/testing/settings_fake_overrides.h"
#include "src/modules/organization_settings/ui/entity_numbering_dialog.h"
#include "src/modules/organization_settings/ui/organization_configuration_editor_screen.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/modules/organization_settings/ui/organization_logo_editor.h"
#include "src/modules/organization_settings/ui/organization_settings_page.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/configuration/organization_configuration_test_support.h"
#include "src/organizations/file_budget/organization_file_budget_store.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::organization_settings {
namespace {

using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

class SettingsScreenshots : public testing::ScreenshotTest {
 protected:
  static WidgetPtr app(bool dark, std::function<WidgetPtr()> body) {
    // The scope receives only a pointer, and the tree is used after this function returns, so the
    // codec has to outlive the call. Being static, it also serves every picture.
    static kit::qt::QtImageCodec codec;
    return make<kit::ui::ImageCodecScope>(&codec, talvaris::testing::themedApp(dark, std::move(body)));
  }
};

TEST_F(SettingsScreenshots, DrawsBothTabsAndTheNotice) {
  // Each theme gets its own file through the suffix; without it the dark picture would overwrite
  // the light one.
  for (bool dark : {false, true}) {
    const std::string suffix = dark ? "-dark.png" : "-light.png";
    // The finders name texts that belong to loaded content, here the company's name and number, so
    // a picture of an empty page does not pass.
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark, [] { return make<OrganizationSettingsPage>(); }), path("settings-organization" + suffix),
        {find::text("Serwis Północ sp. z o.o."), find::text("5260250274")},
        {.size = {1200, 1500}, .overrides = settingsFakeOverrides()}));
    // The same page opened at its other tab by the section option, with no tap needed.
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark,
            [] {
              return make<OrganizationSettingsPage>(OrganizationSettingsPageOptions{.section = "modules"});
            }),
        path("settings-modules" + suffix),
        {find::text("Wypożyczalnia"), find::text("Niedostępny w tej organizacji")},
        {.size = {1200, 1300}, .overrides = settingsFakeOverrides()}));
    // Differs from the first picture in the role handed to the fakes, which is what brings up the
    // notice.
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark, [] { return make<OrganizationSettingsPage>(); }), path("settings-member" + suffix),
        {find::text("Tylko właściciel tej organizacji może zmieniać jej ustawienia.")},
        {.size = {1000, 400}, .overrides = settingsFakeOverrides("member")}));
  }
}

// Builds the confirmation directly with fixed texts instead of going through the module switch.
// The picture shows the dialog's layout with a long message; it does not check the wording the
// page composes.
WidgetPtr turnOffQuestion() {
  return make<material::Scaffold>(material::ScaffoldOptions{
      .body = make<kit::ui::Center>(
          make<shared::dialogs::AppConfirmDialog>(shared::dialogs::AppConfirmDialogOptions{
              .title = "Wyłączyć Klienci?",
              .message =
                  "Preferencja Klienci zostanie wyłączona. Dane, historia i uprawnienia osób pozostają. "
                  "Zależne moduły staną się niedostępne, dopóki ta zależność jest wyłączona.\n\n"
                  "Utrata obowiązkowej zależności dla: Przeglądy i utrzymanie, Urządzenia.",
              .confirmLabel = "Wyłącz",
              .cancelLabel = "Anuluj"}))});
}

TEST_F(SettingsScreenshots, DrawsTheTurnOffConfirmation) {
  for (bool dark : {false, true}) {
    const kit::qt::testing::ScreenshotOptions options{.size = {800, 500},
                                                      .overrides = settingsFakeOverrides()};
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark, turnOffQuestion),
        path(dark ? "settings-module-disable-dark.png" : "settings-module-disable-light.png"),
        {find::text("Wyłączyć Klienci?"), find::text("Wyłącz")}, options));
  }
}

// A 320 by 160 logo: a blue tile with a white band and an orange dot.
std::string demoLogoPng() {
  // The pixel buffer starts empty and is sized on the next line, before anything is written to it.
  kit::media::Image image{320, 160, {}};
  // Four bytes per pixel: 320 * 160 * 4 = 204 800 bytes. The cast comes first so that the product
  // is computed in size_t rather than int.
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Rows are stored one after another from the top. The pixel at x 250, y 80 starts at byte
      // (80 * 320 + 250) * 4 = 103 400.
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      // Both bounds are exclusive, so the band covers rows 69 to 91, 23 in all.
      const bool band = y > 68 && y < 92;
      // Offsets from the dot's centre at x 250, y 80, which is halfway down the image and within
      // the band.
      const int dx = x - 250, dy = y - 80;
      // Compares squared distances, which needs no square root. In the centre row an offset of 29
      // gives 841 and lies inside, while 30 gives 900 and lies outside.
      const bool dot = dx * dx + dy * dy < 30 * 30;
      // The dot is tested before the band, so it covers the band where the two overlap; the other
      // two channels must keep the same order.
      p[0] = dot ? 0xf5 : band ? 0xff : 0x1e;
      p[1] = dot ? 0x8a : band ? 0xff : 0x5a;
      p[2] = dot ? 0x1f : band ? 0xff : 0xc8;
      // Fully opaque, so the theme behind the logo does not tint it.
      p[3] = 0xff;
    }
  }
  // A local codec is enough here, unlike in app(): it is needed only until encode returns the
  // bytes.
  kit::qt::QtImageCodec codec;
  return codec.encode(image, {});
}

// The padding lies inside the width limit, so a child gets at most 760 - 2 * 24 = 712 across. A
// narrower surface reduces that further.
WidgetPtr onScaffold(WidgetPtr child) {
  return make<material::Scaffold>(
      material::ScaffoldOptions{.body = make<kit::ui::Center>(make<kit::ui::ConstrainedBox>(
                                    kit::ui::BoxConstraints{.maxWidth = 760},
                                    make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), child)))});
}

// Answers a read at once, so the editor is drawn with its figures and not in a loading state.
class ReadyBudgetStore final : public OrganizationFileBudgetStore {
 public:
  kit::Future<OrganizationFileBudget> getBudgetAdmin(OrganizationId) override {
    // The limit of 5 000 000 000 bytes is what the editor shows as 5000 MB, one of the texts the
    // picture is checked for.
    return kit::Future<OrganizationFileBudget>::ready(
        OrganizationFileBudget{"available", 5000000000, 1250000000, 3});
  }
  // Required by the interface. The pictures press nothing, so they do not reach this failure.
  kit::Future<OrganizationFileBudget> setBudgetAdmin(OrganizationFileBudgetWrite) override {
    return kit::Future<OrganizationFileBudget>::failed(
        std::make_exception_ptr(OrganizationFileBudgetFailure("unconfirmed")));
  }
};

TEST_F(SettingsScreenshots, DrawsTheLogoEditorAndTheStoreDialogs) {
  // The reference and the fixture carry the same logo version, 3, so the two agree on which logo
  // is current.
  SettingsLogoFixture logo{.logo = OrganizationLogoReference{OrganizationLogoAssetId::require("a-1"), 3},
                           .logoVersion = 3};
  // The image has to be in the source before the fixture is handed to the overrides below. Both
  // themes draw the same bytes.
  logo.source->bytes = demoLogoPng();
  for (bool dark : {false, true}) {
    const std::string suffix = dark ? "-dark.png" : "-light.png";
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark, [] { return onScaffold(make<OrganizationLogoEditor>()); }),
        path("settings-logo-editor" + suffix), {find::text("Usuń logo")},
        {.size = {900, 480},
         .overrides = settingsFakeOverrides("owner", {"rentals"}, std::nullopt, nullptr, logo)}));
    // Built anew for each theme, because the list is moved into the screenshot options at the end
    // of the step.
    std::vector<kit::Override> budget = settingsFakeOverrides();
    budget.push_back(organizationFileBudgetStoreProvider.overrideWithValue(
        std::shared_ptr<OrganizationFileBudgetStore>(std::make_shared<ReadyBudgetStore>())));
    // The usage text is matched with its no-break spaces, and "5000" is the same limit after
    // conversion to megabytes.
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark,
            [] { return onScaffold(make<OrganizationFileBudgetEditor>(OrganizationId::require("org-1"))); }),
        path("settings-file-budget" + suffix),
        {find::text("Wykorzystano 1\u00A0250\u00A0000\u00A0000 z 5\u00A0000\u00A0000\u00A0000 bajtów."),
         find::text("5000")},
        {.size = {800, 700}, .overrides = std::move(budget)}));
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark,
            [] {
              // Constructed directly with a default scope rather than opened through
              // showEntityNumberingDialog, so no caller waits for its result.
              return onScaffold(make<EntityNumberingDialog>(ScopeRecord{}, "projects",
                                                            EntityNumberingPolicy{1, 5, true, "PRJ-"}));
            }),
        path("settings-numbering" + suffix), {find::text("PRJ-")},
        {.size = {800, 520}, .overrides = settingsFakeOverrides()}));
  }
}

TEST_F(SettingsScreenshots, DrawsTheConfigurationEditor) {
  // The port answers from a prepared reply, which lets the editor screen load without a backend.
  auto port = std::make_shared<testing::RecordingConfigurationPort>();
  // One module is off and the others are on, so the picture shows both states. The version "v-12"
  // in this reply is what the checked heading ends with.
  port->readReplies = {std::make_shared<const OrganizationConfigurationCommandRead>(
      OrganizationConfigurationCommandRead::fromJson(testing::configurationReply(
          "org-1",
          {testing::moduleJson("customers", true), testing::moduleJson("devices", true),
           testing::moduleJson("maintenance", false), testing::moduleJson("inventory", true),
           testing::moduleJson("rentals", true, true, true)},
          true, "v-12")))};
  // Made once outside the loop, so both themes read through the same command and port.
  auto command = std::make_shared<const OrganizationConfigurationCommand>(settingsWorkshopRegistry(), port);
  for (bool dark : {false, true}) {
    // The command override is appended to a fresh list for each theme, since the list is moved
    // away below.
    std::vector<kit::Override> overrides = settingsFakeOverrides();
    overrides.push_back(organizationConfigurationCommandProvider.overrideWithValue(
        std::shared_ptr<const OrganizationConfigurationCommand>(command)));
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark,
            [] {
              // The actor holds both rights, so the picture shows the editor as someone allowed to
              // make changes sees it.
              return onScaffold(make<OrganizationConfigurationEditorScreen>(
                  OrganizationId::require("org-1"),
                  OrganizationConfigurationCommandActor{.platformInternalFullAccess = true,
                                                        .mayEditConfiguredModules = true}));
            }),
        path(dark ? "settings-configuration-editor-dark.png" : "settings-configuration-editor-light.png"),
        {find::text("Serwis Północ · Wersja konfiguracji: v-12"), find::text("Wypożyczalnia")},
        {.size = {900, 620}, .overrides = std::move(overrides)}));
  }
}

}  // namespace
}  // namespace talvaris::organization_settings
